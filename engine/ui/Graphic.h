#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

struct Sprite;
struct Texture;

/// Something a canvas draws: a tint and whether it takes touches.
class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;  // found by pointer ray casts (the touch target)
};

/// A sprite stretched over the element's rectangle, multiplied by `color`; without a
/// sprite, a plain rectangle of `color`. A sliced image keeps its sprite's edges at their
/// size in canvas units (one sprite pixel a unit) and stretches only the middle.
class Image : public Graphic {
public:
    std::shared_ptr<const Sprite> sprite;
    bool sliced = false;
    /// Edges to keep when sliced, [left, bottom, right, top] sprite pixels; empty: the
    /// sprite's own.
    std::vector<float> border;

    /// The edges slicing keeps (x left, y bottom, width right, height top); zero when the
    /// image is not sliced or has no edges.
    Rect SliceBorder() const;
    /// Sizes the element to the sprite's pixels (nothing without a sprite).
    void SetNativeSize();
};

/// A texture (a render target, a video frame) with the part of it to show.
class RawImage : public Graphic {
public:
    std::shared_ptr<const Texture> texture;
    Rect uvRect{0, 0, 1, 1};
};

/// Where a label's text sits in its rectangle: the row (upper, middle, lower) and where
/// each line sits in it (left, centre, right).
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

/// A text label, wrapped at its rectangle's width. With `richText`, "<color=#rrggbb>" and
/// "<size=n>" tags (and their closing tags) style the text instead of showing.
class Text : public Graphic {
public:
    std::string text;
    int fontSize = 28;
    bool richText = false;
    TextAnchor alignment = TextAnchor::UpperLeft;
    /// Characters shown, counted as `Reveal` counts them; -1 shows all. The text is laid
    /// out whole all the same, so revealed characters stand where the finished text has them.
    int shownCharacters = -1;

    /// `alignment` as shares of the room left over: x 0 left .. 1 right, y 0 top .. 1 bottom.
    Vec2 AlignmentShares() const;
    /// The anchor's name in content ("MiddleCenter"); false for an unknown name.
    static bool ParseAnchor(std::string_view name, TextAnchor& out);
    static std::string_view AnchorName(TextAnchor anchor);

    /// The text, tags removed when rich.
    std::string PlainText() const;
    /// The part of the text shown now (`shownCharacters` of it), tags removed when rich.
    std::string ShownPlainText() const;
    /// `text` without the color and size tags.
    static std::string StripTags(std::string_view text);
    /// Bytes of the color or size tag starting at byte `i`; 0 when none starts there.
    static size_t TagAt(std::string_view text, size_t i);
    /// Characters shown, counted by code points (a CJK character is one), tags not counted
    /// when `rich`.
    static size_t VisibleLength(std::string_view text, bool rich);
    /// The first `count` shown characters of `text`, with the tags met on the way (for a
    /// typewriter reveal); the whole text when it has fewer.
    static std::string Reveal(std::string_view text, size_t count, bool rich);
};

/// A text label that reads its tags.
class RichText : public Text {
public:
    RichText() { richText = true; }
};

}  // namespace engine
