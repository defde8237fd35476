/*
 * Holds the sizing rules of images and the text helpers for alignment, tags and gradual reveal.
 * TagAt alone decides what counts as a tag; StripTags, VisibleLength and Reveal all build on it,
 * so they agree on which bytes are markup. Characters are counted as UTF-8 sequences, not bytes.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>
#include <iterator>

#include "engine/render/Sprite.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Image::SetNativeSize() {
    if (!sprite) return;
    RectTransform* rt = sceneObject().GetComponent<RectTransform>();
    if (!rt) rt = sceneObject().AddComponent<RectTransform>();
    // Bringing both anchors to one point stops the parent's size from stretching the image.
    rt->anchorMax = rt->anchorMin;
    rt->sizeDelta = {float(sprite->width), float(sprite->height)};
}

Rect Image::SliceBorder() const {
    if (!sliced) return {};
    // The image's own border counts only with exactly four entries; otherwise the sprite's is
    // used.
    if (border.size() == 4) return {border[0], border[1], border[2], border[3]};
    return sprite ? sprite->border : Rect{};
}

namespace {

// The order must match the values of TextAnchor, since names and values are converted by index.
constexpr std::string_view kAnchorNames[] = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                             "MiddleLeft", "MiddleCenter", "MiddleRight",
                                             "LowerLeft",  "LowerCenter",  "LowerRight"};

}  // namespace

Vec2 Text::AlignmentShares() const {
    // Column and row of a 3x3 grid, as shares of the free space: MiddleRight is 5, so column 2 and
    // row 1 give (1, 0.5).
    const int k = static_cast<int>(alignment);
    return {static_cast<float>(k % 3) * 0.5f, static_cast<float>(k / 3) * 0.5f};
}

bool Text::ParseAnchor(std::string_view name, TextAnchor& out) {
    for (size_t k = 0; k < std::size(kAnchorNames); ++k) {
        if (kAnchorNames[k] != name) continue;
        out = static_cast<TextAnchor>(k);
        return true;
    }
    return false;
}

std::string_view Text::AnchorName(TextAnchor anchor) {
    return kAnchorNames[static_cast<size_t>(anchor)];
}

std::string Text::PlainText() const {
    return richText ? StripTags(text) : text;
}

std::string Text::ShownPlainText() const {
    if (shownCharacters < 0) return PlainText();
    // Cut first and strip afterwards, because Reveal needs the tags in place to leave them out of
    // the count.
    const std::string shown = Reveal(text, static_cast<size_t>(shownCharacters), richText);
    return richText ? StripTags(shown) : shown;
}

// Returns the length in bytes of the tag at `i`, or 0 if there is none: "<color=red>" gives 11. A
// tag without its closing '>' gives 0 and is treated as ordinary text.
size_t Text::TagAt(std::string_view text, size_t i) {
    static constexpr std::string_view kTags[] = {"<color=", "</color>", "<size=", "</size>"};
    if (i >= text.size() || text[i] != '<') return 0;
    for (std::string_view t : kTags) {
        if (text.substr(i, t.size()) != t) continue;
        const size_t end = text.find('>', i);
        return end == std::string_view::npos ? 0 : end + 1 - i;
    }
    return 0;
}

std::string Text::StripTags(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        if (const size_t tag = TagAt(text, i)) {
            i += tag;
            continue;
        }
        out += text[i++];
    }
    return out;
}

namespace {

// Bytes of the UTF-8 sequence that starts with `lead` (1 for a stray byte).
size_t SequenceLength(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

}  // namespace

size_t Text::VisibleLength(std::string_view text, bool rich) {
    size_t n = 0;
    for (size_t i = 0; i < text.size(); ++n) {
        // Several tags can follow each other, so all are skipped before one character is counted.
        while (rich && TagAt(text, i))
            i += TagAt(text, i);
        // Only tags were left; leaving here keeps them from counting as a character.
        if (i >= text.size()) break;
        i += SequenceLength(static_cast<unsigned char>(text[i]));
    }
    return n;
}

std::string Text::Reveal(std::string_view text, size_t count, bool rich) {
    size_t i = 0;
    for (size_t shown = 0; i < text.size();) {
        if (const size_t tag = rich ? TagAt(text, i) : 0) {
            i += tag;
            continue;
        }
        // Checked after the tags, so those right behind the last shown character are kept:
        // revealing 1 of "a<size=9>b" gives "a<size=9>".
        if (shown == count) break;
        i += SequenceLength(static_cast<unsigned char>(text[i]));
        ++shown;
    }
    // A sequence cut off at the end of the text can carry `i` past it.
    return std::string(text.substr(0, std::min(i, text.size())));
}

}  // namespace engine
