#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace CsvHelper {

/// Text encodings a table may be read or written in. Tables are UTF-8 unless a
/// byte-order mark at the start of the text says otherwise.
enum class Encoding { UTF8, UTF16LE, UTF16BE, UTF32LE, UTF32BE };

/// The platform's default text encoding.
constexpr Encoding kDefaultEncoding = Encoding::UTF8;

/// The encoding that a byte-order mark at the start of `bytes` names, or `encoding` when
/// there is none; `markSize` receives the mark's length (0 without one).
Encoding DetectEncoding(std::string_view bytes, Encoding encoding, size_t& markSize);

/// Appends `bytes` to `out` as UTF-8. A byte-order mark at the start picks the encoding
/// instead of `encoding` and is dropped. UTF-8 passes through as it is; broken UTF-16 or
/// UTF-32 units become U+FFFD.
void DecodeText(std::string_view bytes, Encoding encoding, std::string& out);

/// `text` (UTF-8) in `encoding`; UTF-16 and UTF-32 get a byte-order mark so that a
/// reader finds them again.
std::string EncodeText(std::string_view text, Encoding encoding);

}  // namespace CsvHelper
