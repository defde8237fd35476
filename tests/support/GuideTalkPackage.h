#pragma once

#include <string>

#include "support/TempPackage.h"

namespace testing_support {

// A 2 x 3 PNG: sprites read only its header.
inline constexpr char kPng[] =
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x02\x00\x00"
    "\x00\x03\x08\x06\x00\x00\x00\xb9\xea\xde\x81\x00\x00\x00\x0e\x49\x44\x41\x54\x78\x9c\x63"
    "\xf8\x0f\x05\x0c\x18\x0c\x00\x42\xe6\x17\xe9\x3b\xe2\x57\xe4\x00\x00\x00\x00\x49\x45\x4e"
    "\x44\xae\x42\x60\x82";

/// A guide dialogue for tests: a curtain of 0.1 s, a text box at
/// "UIRoot/PanelRoot/GuideTalk(Clone)/Controller/TextBox" revealing a character every 0.1 s,
/// portraits with an image, and three sprites UI/Guide, UI/GuideTag, UI/Player. The name
/// tags' root sits 40 units right of and 70 below the portraits' root.
inline void WriteGuideTalkTemplates(const TempPackage& pkg) {
    const auto Template = [](const TempPackage& p, const std::string& path,
                             const std::string& json) { p.Write(path + ".json", json); };
    Template(pkg, "UIPrefab/Talk_HexGame/GuideTalk", R"({"name": "GuideTalk",
            "components": [{"kind": "Animator", "fields": {"defaultState": "Heimu",
              "states": [{"name": "Heimu", "length": 0.1}]}}],
            "children": [{"name": "Controller", "components": [{"kind": "GuideTalkController",
              "fields": {"talkText": {"ref": "Controller/TextBox"},
                "ActorPrefab": "UIPrefab/Talk_HexGame/Actor",
                "ActorRoot": {"ref": "Controller/Actors"},
                "NameTagRoot": {"ref": "Controller/Tags"}, "NameTagY": 5}}],
              "children": [{"name": "Actors", "position": [0, -40, 0],
                  "components": [{"kind": "RectTransform"}]},
                {"name": "Tags", "position": [40, -110, 0],
                  "components": [{"kind": "RectTransform"}]},
                {"name": "TextBox", "components": [{"kind": "Image"},
                  {"kind": "GuideTalkText", "fields": {
                  "ContextText": {"ref": "Controller/TextBox/Text"}, "SpreadSpeed": 0.1}}],
                 "children": [{"name": "Text", "components": [{"kind": "RichText"}]}]}]}]})");
    Template(pkg, "UIPrefab/Talk_HexGame/Actor", R"({"name": "Actor", "components": [
            {"kind": "RectTransform", "fields": {"sizeDelta": [30, 40]}},
            {"kind": "GuideTalkActor", "fields": {"ImageActor": {"ref": "Image"}}}],
            "children": [{"name": "Image", "components": [{"kind": "Image"}]}]})");
    for (const char* sprite : {"UI/Guide", "UI/GuideTag", "UI/Player"})
        pkg.Write(std::string(sprite) + ".png", std::string(kPng, sizeof(kPng) - 1));
}

}  // namespace testing_support
