#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace TovoGame {

/// Where a log record takes its common fields from and how its text is enciphered.
/// The defaults read the game's own services; tests put fixed values in.
struct LogRecordSources {
    std::function<std::string()> uid;
    std::function<std::int64_t()> unixTime;
    std::function<std::string()> did;
    std::function<std::string()> os;
    std::function<std::string()> device;
    /// Must write text with no quote, backslash or control character into `out`.
    std::function<void(const std::string& in, std::string& out)> encryptUrl;
    /// The envelope's "id": unique to the record, the same however often it is sent, so a
    /// collector can drop repeats. Must hold no quote, backslash or control character.
    /// Unset takes NextRecordId.
    std::function<std::string()> recordId;

    /// The sources of the running game.
    static LogRecordSources Default();
    /// A random 128-bit run id, drawn once per process, in hex, "-" and the number of the
    /// record in the process, from 1: "3f0c...9a1e-17".
    static std::string NextRecordId();
};

}  // namespace TovoGame
