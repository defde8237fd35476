// `greenhex check` opens what the game opens: each hostile medium or value of a package is
// a line naming its file (and its line, where the file has lines).

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "support/CheckCopy.h"
#include "support/OggBuilder.h"
#include "support/OpeningClip.h"
#include "support/TempPackage.h"

namespace {

using testing_support::TempPackage;

// The braces list four chars, so zero bytes stay in the string where a C string would end at them.
// The high byte goes first, as PNG wants: 12000 is 0x2EE0 and gives 00 00 2E E0.
std::string Be32(uint32_t v) {
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
            static_cast<char>(v)};
}

// A PNG signature and header chunk of the given size: what a reader sees first.
std::string PngHeader(uint32_t width, uint32_t height) {
    // The 13 is the length of the chunk's data: 4 bytes of width, 4 of height and the 5 that
    // follow, whose zeros need the explicit length. The checksum is left 0 and no image data
    // follows, so the size can be read but the picture can't be decoded. The 4 x 4 case relies on
    // that for its "not a readable image".
    return std::string("\x89PNG\r\n\x1a\n", 8) + Be32(13) + "IHDR" + Be32(width) + Be32(height) +
           std::string("\x08\x06\0\0\0", 5) + Be32(0);
}

// The opening clip with one packet changed.
std::string EditedOpening(
    const std::function<void(std::vector<testing_support::OggPacket>&)>& edit) {
    // The edit gets the packets by reference and changes them in place; the stream is written anew
    // afterwards from what it left.
    auto packets = testing_support::ReadOggPackets(testing_support::OpeningClip());
    edit(packets);
    return testing_support::WriteOggPackets(packets);
}

// Several cases share one bad file and differ just in the line they look for, so the check must go
// on after a file's first fault for all of them to pass.
TEST(HostileMediaCheck, EveryFaultIsALineNamingItsFile) {
    struct Case {
        std::function<void(TempPackage&)> change;
        std::string problem;  // the start of a line `greenhex check` prints
    };
    // Captures by copy: the returned function runs later, in the loop at the end, when these
    // parameters are gone.
    auto write = [](std::string file, std::string text) {
        return [file, text](TempPackage& p) { p.Write(file, text); };
    };
    // Joins two changes into one for faults that need two files, such as a limit in the settings
    // and the mesh that breaks it. The second runs after the first, on the same package.
    auto both = [](std::function<void(TempPackage&)> a, std::function<void(TempPackage&)> b) {
        return [a, b](TempPackage& p) {
            a(p);
            b(p);
        };
    };
    const std::string settings =
        "{\n"
        " \"referenceResolution\": [100000, 720],\n"
        " \"font\": 5,\n"
        " \"spriteBorders\": {\"UI/Talk/TalkBox\": [1, 2],\n"
        "   \"UI/Panel/Btn_Shop\": [60, 0, 60, 0]},\n"
        " \"mediaLimits\": {\"textureSide\": -3}\n"
        "}\n";
    // One object file with a fault on each line from 2 to 10 but the fifth. 1e999 is too large
    // even for a double, while 1e39 fits a double and exceeds the largest float, about 3.4e38.
    // Moving a line break here shifts the numbers the cases expect.
    const std::string values =
        "{\"name\": \"H\", \"components\": [\n"
        " {\"kind\": \"Camera\", \"fields\": {\"orthographicSize\": NaN,\n"
        "   \"nearClipPlane\": -1, \"farClipPlane\": Infinity}},\n"
        " {\"kind\": \"Director\", \"fields\": {\"duration\": -2, \"speed\": NaN,\n"
        "   \"tracks\": [{\"kind\": \"activation\", \"target\": \"\", \"clips\": [\n"
        "     {\"start\": -0.5, \"end\": 1e999}]}]}},\n"
        " {\"kind\": \"RectTransform\", \"fields\": {\"anchorMin\": [-1, 0],\n"
        "   \"pivot\": [NaN, 0], \"sizeDelta\": [1e39, 10]}},\n"
        " {\"kind\": \"Image\", \"fields\": {\"border\": [-4, 0, 0, 0]}}],\n"
        " \"scale\": [NaN, 1, 1]}\n";
    const std::string file = "Hostile/Values.json:";
    // Prefixes the file name, so a problem starts with its line number: "3: error: ..." is looked
    // for as "settings.json:3: error: ...".
    const auto settingsCase = [&](std::string problem) {
        return Case{write("settings.json", settings), "settings.json:" + problem};
    };
    const auto valuesCase = [&](std::string problem) {
        return Case{write("Hostile/Values.json", values), file + problem};
    };
    // The length 44 is given because the literal is full of zero bytes and would otherwise end at
    // the first. The channel count, the two bytes after the format tag 1, is zero.
    const std::string wavNoChannels = std::string(
        "RIFF\x24\0\0\0WAVEfmt \x10\0\0\0\x01\0\0\0\x44\xac\0\0\0\0\0\0\x04\0\x10\0"
        "data\x10\x58\x01\0",
        44);
    const Case cases[] = {
        settingsCase("2: error: \"referenceResolution\" must be [width, height], 1 to 16384"),
        settingsCase("3: error: \"font\" must be the resource path of a .ttf, .otf or .ttc file"),
        settingsCase("4: error: \"spriteBorders\" of \"UI/Talk/TalkBox\" must be [left, bottom, "
                     "right, top] pixels, none negative"),
        settingsCase("5: error: sprite UI/Panel/Btn_Shop: spriteBorders wants [left, bottom, "
                     "right, top] pixels inside the image"),
        settingsCase("6: error: \"mediaLimits\" \"textureSide\" must be a number above 0"),
        {write("settings.json", "{\"font\": \"Fonts/None\"}"),
         "settings.json:1: error: font: resource path 'Fonts/None' names no file"},
        {both(write("settings.json", "{\"font\": \"Fonts/Bad\"}"), write("Fonts/Bad.ttf", "hi")),
         "settings.json:1: error: font: 'Fonts/Bad' is not a font"},
        {write("settings.json", "{\"spriteBorders\": [1, 2]}"),
         "settings.json:1: error: \"spriteBorders\" must map sprite paths to [left, bottom, "
         "right, top]"},
        {write("UI/Huge.png", PngHeader(12000, 12000)),
         "UI/Huge.png:0: error: texture UI/Huge: 12000 x 12000 pixels, wider than the limit of "
         "8192 a side"},
        {write("UI/Wide.png", PngHeader(8000, 8000)),
         "UI/Wide.png:0: error: texture UI/Wide: 8000 x 8000 pixels, more than the limit of "
         "16777216 pixels"},
        {write("UI/Tall.png", PngHeader(16, 4096)),
         "UI/Tall.png:0: warning: texture UI/Tall: 16 x 4096 pixels; a phone's GPU may take no "
         "more than 2048 a side"},
        {write("Video/Long.ogv", testing_support::OpeningWithLongTrack()),
         "Video/Long.ogv:0: warning: video: its sound track claims 3600 s, more than the limit of "
         "120 s; it is cut there"},
        {write("UI/Broken.png", "not an image"),
         "UI/Broken.png:0: error: texture UI/Broken: not a PNG image"},
        {write("UI/Cut.png", PngHeader(4, 4)),
         "UI/Cut.png:0: error: texture UI/Cut: not a readable image"},
        {write("Sound/Bad.wav", wavNoChannels),
         "Sound/Bad.wav:0: error: sound: WAV header gives 0 channels (1 to 8 play); it does not "
         "play"},
        {write("Video/Huge.ogv", EditedOpening([](auto& packets) {
                   // The sizes are big-endian: 4, 0 is 1024 blocks of 16 pixels, and 0, 0x40, 0 is
                   // 0x4000, so both forms agree on the 16384 in the expected message.
                   const unsigned char size[] = {4, 0, 4, 0, 0, 0x40, 0, 0, 0x40, 0, 0, 0};
                   // As many bytes go in as come out, so the packet keeps its length and its later
                   // fields their places. The count is passed because the array holds zeros.
                   packets[0].data.replace(10, sizeof size, reinterpret_cast<const char*>(size),
                                           sizeof size);
               })),
         "Video/Huge.ogv:0: error: video: pictures of 16384 x 16384, more than the limit"},
        {write("Video/Mute.ogv", EditedOpening([](auto& packets) {
                   // The packet is found by its first 7 bytes, not by index, as sound and picture
                   // packets share the list. The three bytes replaced open the first codebook,
                   // right after the codebook count, so the setup header can't be read while the
                   // pictures stay whole.
                   for (auto& p : packets)
                       if (p.data.compare(0, 7, "\x05vorbis") == 0) p.data.replace(8, 3, "xyz");
               })),
         "Video/Mute.ogv:0: error: video: broken Vorbis headers; it plays without sound"},
        {write("Meshes/Nan.json",
               "{\n\"positions\": [0, 0, 0, 0, NaN, 0, 1, 0, 0],\n"
               "\"triangles\": [0, 1, 2]}\n"),
         "Meshes/Nan.json:2: error: mesh Meshes/Nan: \"positions\" must be an array of finite "
         "numbers"},
        {both(write("settings.json", "{\"mediaLimits\": {\"meshTriangles\": 1}}"),
              write("Meshes/Two.json",
                    "{\"positions\": [0, 0, 0, 1, 0, 0, 0, 0, 1],\n"
                    "\"triangles\": [0, 1, 2, 0, 2, 1]}\n")),
         "Meshes/Two.json:2: error: mesh Meshes/Two: \"triangles\" holds 2 triangles, more than "
         "the limit of 1"},
        valuesCase("2: error: H/Camera.orthographicSize: expected float, above 0"),
        valuesCase("3: error: H/Camera.nearClipPlane: expected float, at least 0"),
        valuesCase("3: error: H/Camera.farClipPlane: expected float, above 0"),
        valuesCase("4: error: H/Director.duration: expected float, at least 0"),
        valuesCase("4: error: H/Director.speed: expected float, at least 0"),
        valuesCase("6: error: TimelineClip.start: expected float, at least 0"),
        valuesCase("6: error: TimelineClip.end: expected float, at least 0"),
        valuesCase(
            "7: error: H/RectTransform.anchorMin: expected [x, y], at least 0 and at most 1"),
        valuesCase("8: error: H/RectTransform.pivot: expected [x, y]"),
        valuesCase("8: error: H/RectTransform.sizeDelta: expected [x, y]"),
        valuesCase("9: error: H/Image.border: expected float list, at least 0"),
        valuesCase("10: error: H: \"scale\" must be [x, y, z]"),
    };
    for (const Case& c : cases) {
        const auto lines = testing_support::CheckCopy(c.change);
        // A search from the end limited to position 0 is a test for a prefix. Text after the
        // prefix, and other lines the check prints, don't matter.
        const bool has = std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
            return l.rfind(c.problem, 0) == 0;
        });
        // An expectation, not an assertion, so one missing line doesn't hide the cases after it;
        // the full output is shown to compare.
        EXPECT_TRUE(has) << "missing: " << c.problem << "\n" << testing::PrintToString(lines);
    }
}

}  // namespace
