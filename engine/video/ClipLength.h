#pragma once

#include <string>
#include <string_view>

namespace engine {

/// Seconds of the Theora video of a clip of the package ("Video/Opening"), read from its
/// Ogg pages without decoding; 0 when the path names no readable clip with video.
double VideoClipSeconds(std::string_view resourcePath);
/// The same for a clip's bytes.
double VideoClipSecondsOfBytes(std::string_view bytes);

}  // namespace engine
