#include "engine/ui/Graphic.h"

#include "engine/render/Sprite.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Image::SetNativeSize() {
    if (!sprite) return;
    RectTransform* rt = sceneObject().GetComponent<RectTransform>();
    if (!rt) rt = sceneObject().AddComponent<RectTransform>();
    rt->anchorMax = rt->anchorMin;
    rt->sizeDelta = {float(sprite->width), float(sprite->height)};
}

std::string Text::PlainText() const {
    return richText ? StripTags(text) : text;
}

std::string Text::StripTags(std::string_view text) {
    static constexpr std::string_view kTags[] = {"<color=", "</color>", "<size=", "</size>"};
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        bool tag = false;
        if (text[i] == '<') {
            for (std::string_view t : kTags) {
                if (text.substr(i, t.size()) != t) continue;
                const size_t end = text.find('>', i);
                if (end == std::string_view::npos) break;
                i = end + 1;
                tag = true;
                break;
            }
        }
        if (!tag) out += text[i++];
    }
    return out;
}

}  // namespace engine
