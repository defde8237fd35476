#pragma once

#include <string>

namespace game {

/// What a video node plays: a clip of the package ("Video/Opening", an .ogv file).
struct VideoData {
    std::string clip;
    double Duration = 0;  // seconds; from the clip when the graph loads, 0 without one
    int progress = 0;     // percentage played, while the node runs

    int Progress() const { return progress; }
};

}  // namespace game
