// The media of a package opened as the game opens them, for ContentChecker: images, sounds,
// video clips, mesh files, the settings' font and sprite borders.

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/ContentChecker.h"
#include "app/JsonLines.h"
#include "engine/assets/JsonValues.h"
#include "engine/assets/Package.h"
#include "engine/assets/PackageSettings.h"
#include "engine/audio/SoundHeader.h"
#include "engine/audio/VorbisStream.h"
#include "engine/core/Log.h"
#include "engine/json/Parser.h"
#include "engine/render/Font.h"
#include "engine/render/Mesh.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/video/TheoraDecoder.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// What the game logs while `read` runs, reported at `line` (or at the line of the key
// the message quotes first, through `lineOf`).
template <class Read, class LineOf>
void Capture(ContentChecker& checker, const std::string& file, LineOf lineOf, Read read) {
    // Info messages are dropped, warnings stay warnings and other levels count as errors. `lineOf`
    // is called for each message with its text, so one run can report on several lines.
    const int token = engine::Log::Subscribe([&](const engine::LogMessage& m) {
        if (m.level == engine::LogLevel::Info) return;
        checker.Report(file, lineOf(m.text), m.level != engine::LogLevel::Warning, m.text);
    });
    // Runs while the subscription is active; the handler refers to locals of this call, so it has
    // to be removed before returning.
    read();
    engine::Log::Unsubscribe(token);
}

// The first quoted key of a message.
std::string QuotedKey(std::string_view message) {
    // Takes the text between the first two quotes: `"uvs" must be a list` gives uvs. Without a
    // complete pair `close` ends as npos and the result is empty, which callers take as "no key".
    const size_t open = message.find('"');
    const size_t close = open == std::string_view::npos ? open : message.find('"', open + 1);
    if (close == std::string_view::npos) return {};
    return std::string(message.substr(open + 1, close - open - 1));
}

// Goes from cheap to costly: the size from the header, the engine's limit, then a full decode. The
// first two stop the check on failure, so an image over the limit is not decoded.
void CheckImage(ContentChecker& checker, const std::string& file, const std::string& resource,
                const std::string& bytes) {
    int width = 0, height = 0;
    if (!engine::Sprites::ReadPngSize(bytes, width, height)) {
        checker.Report(file, 0, true, "texture " + resource + ": not a PNG image");
        return;
    }
    // CheckSize answers with the reason for refusing; an empty text means the size is accepted.
    if (const std::string refused = engine::Textures::CheckSize(width, height); !refused.empty()) {
        checker.Report(file, 0, true, "texture " + resource + ": " + refused);
        return;
    }
    // GLES 3.0 promises textures of 2048 a side; a phone may take no more.
    constexpr int kPortableSide = 2048;
    // Only a warning, and the decode below still runs. 2048 x 2048 passes; 4096 x 16 is reported,
    // since one long side is enough.
    if (width > kPortableSide || height > kPortableSide)
        checker.Report(file, 0, false,
                       "texture " + resource + ": " + std::to_string(width) + " x " +
                           std::to_string(height) +
                           " pixels; a phone's GPU may take no more "
                           "than " +
                           std::to_string(kPortableSide) + " a side");
    // Within the limits it costs what the game pays once: whether its data decodes.
    Capture(
        checker, file, [](const std::string&) { return 0; },
        [&] { engine::Textures::Decode(bytes, "texture " + resource); });
}

// Reads the header twice to tell two cases apart: a file that fails without a limit is broken, one
// that fails only with the limit is merely too long for an effect.
void CheckSound(ContentChecker& checker, const std::string& file, const std::string& path) {
    engine::SoundHeader header;
    std::string error;
    if (!engine::SoundHeader::ReadFile(path, header, error)) {
        checker.Report(file, 0, true, "sound: " + error + "; it does not play");
        return;
    }
    // Effects decode whole, music streams: past the limit it still plays as music.
    const double limit = engine::PackageSettings::mediaLimits().soundSeconds;
    // The file has passed the same read above, so a failure here comes from the added limit and is
    // a warning.
    if (!engine::SoundHeader::ReadFile(path, header, error, limit))
        checker.Report(file, 0, false, "sound: " + error + "; it plays only as music");
}

// Reports a clip in three grades: one that does not open is an error and ends the check, a fault
// in its sound is an error although the picture plays, and a track over the length limit is a
// warning.
void CheckClip(ContentChecker& checker, const std::string& file, const std::string& path) {
    engine::TheoraDecoder decoder;
    std::string error;
    if (!decoder.Open(path, error)) {
        checker.Report(file, 0, true, "video: " + error + "; it does not play");
        return;
    }
    if (!decoder.soundError().empty())
        checker.Report(file, 0, true,
                       "video: " + decoder.soundError() + "; it plays without sound");
    // The sound track is opened a second time on its own to learn its length. If the bytes cannot
    // be read or the track does not open, as with a silent clip, the length check is passed over.
    engine::VorbisStream track;
    auto bytes = engine::ReadFileBytes(path);
    const double limit = engine::PackageSettings::mediaLimits().soundSeconds;
    // Compares in frames: with a limit of 60 s and a rate of 48000, a track of more than 2880000
    // frames is reported. The bytes are moved into shared ownership for the stream.
    if (bytes && track.Open(std::make_shared<const std::string>(std::move(*bytes)), error) &&
        track.lengthFrames() > limit * track.rate())
        checker.Report(file, 0, false,
                       "video: its sound track claims " +
                           std::to_string(track.lengthFrames() / track.rate()) +
                           " s, more than the limit of " +
                           std::to_string(static_cast<long long>(limit)) + " s; it is cut there");
}

// Parses the mesh with the engine's own code and places its messages in the text by the key they
// quote.
void CheckMesh(ContentChecker& checker, const std::string& file, const std::string& resource,
               const std::string& text) {
    const JsonLines lines(text);
    Capture(
        checker, file,
        [&](const std::string& message) {
            // "mesh M: \"uvs\" must be ...": the line of the key.
            const size_t colon = message.find(": ");
            // The search for a key starts at the first ": ", so that a quote in the resource name
            // before it is not taken for one. A message without that separator is searched whole.
            const std::string key =
                QuotedKey(colon == std::string::npos ? message : message.substr(colon));
            return key.empty() ? 1 : lines.LineOf({key});
        },
        [&] { engine::Meshes::Parse(text, "mesh " + resource); });
}

// The settings' font and sprite borders, which the game reads only when it draws.
void CheckSettingsMedia(ContentChecker& checker, const engine::Package& package) {
    const auto text = package.LoadSettingsText();
    // Settings that cannot be loaded, or are not an object, end this check without a report.
    if (!text) return;
    engine::json::Parser parser;
    const engine::json::NodePtr root = parser.Load(*text);
    if (!root || !root->IsTable()) return;
    const JsonLines lines(*text);
    const std::string file = "settings.json";
    std::string font;
    if (const auto* node = root->Find("font");
        node && engine::ReadValue(*node, font) && !font.empty()) {
        // Find is given the extensions a font may have. A font that is not found and one that does
        // not open get separate messages, both on the line of the key.
        static constexpr std::string_view kFonts[] = {".ttf", ".otf", ".ttc"};
        const auto found = package.Find(font, kFonts);
        std::string error;
        if (found.fault != engine::Package::Fault::None)
            checker.Report(file, lines.LineOf({"font"}), true, "font: " + found.message);
        else if (!engine::Font::Open(found.file.string(), 0, error, false))
            checker.Report(
                file, lines.LineOf({"font"}), true,
                "font: '" + font + "' is not a font (" + error + "); text takes the system font");
    }
    const auto* borders = root->Find("spriteBorders");
    if (!borders || !borders->IsTable()) return;
    for (const auto& entry : borders->AsTable()) {
        std::vector<float> shape;
        if (!engine::ReadValue(*entry.value, shape) || shape.size() != 4)
            continue;  // the settings' pass reports its shape
        // Found once per entry; the capture below ignores the message text and uses this line,
        // since the key at fault is the entry itself.
        const int line = lines.LineOf({"spriteBorders", entry.key});
        Capture(
            checker, file, [&](const std::string&) { return line; },
            [&] {
                // Emptied before each load, so a sprite left from an earlier entry cannot stand in
                // for this one and messages land on the right line.
                engine::Sprites::Clear();
                engine::Sprites::Load(entry.key);
            });
    }
    // Leaves no sprite of this check behind for the code that runs afterwards.
    engine::Sprites::Clear();
}

}  // namespace

// Entry point of the media checks: the settings first, then the package's files, sorted out by
// extension. Does nothing without a current package.
void CollectMediaFiles(ContentChecker& checker) {
    const engine::Package* package = engine::Package::Current();
    if (!package) return;
    CheckSettingsMedia(checker, *package);
    std::vector<fs::path> files;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(package->Root(), ec);
         it != fs::recursive_directory_iterator(); it.increment(ec)) {
        // The walk uses error codes, not exceptions. An error ends it, and the files gathered up
        // to then are still checked.
        if (ec) break;
        if (it->is_regular_file(ec)) files.push_back(it->path());
    }
    // A directory walk has no defined order; sorting keeps the reports in the same order from run
    // to run.
    std::sort(files.begin(), files.end());
    for (const fs::path& path : files) {
        const std::string file = path.lexically_relative(package->Root()).generic_string();
        const std::string ext = path.extension().string();
        // The path without its extension, as used in the messages: "ui/icon.png" becomes
        // "ui/icon".
        const std::string resource = file.substr(0, file.size() - ext.size());
        if (ext == ".wav" || ext == ".ogg") {
            CheckSound(checker, file, path.string());
        } else if (ext == ".ogv") {
            CheckClip(checker, file, path.string());
        } else if (ext == ".png" || ext == ".json") {
            const auto bytes = engine::ReadFileBytes(path);
            if (!bytes) continue;  // the other passes report what cannot be read
            if (ext == ".png") {
                CheckImage(checker, file, resource, *bytes);
                continue;
            }
            // A mesh file is an object with "positions"; others are checked elsewhere.
            engine::json::Parser parser;
            // Text that does not parse gives no root and is passed over here.
            const auto root = parser.Load(*bytes);
            if (root && root->IsTable() && root->Has("positions"))
                CheckMesh(checker, file, resource, *bytes);
        }
    }
}

}  // namespace app
