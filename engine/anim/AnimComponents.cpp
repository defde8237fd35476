#include "engine/anim/AnimComponents.h"

#include "engine/anim/Animator.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/timeline/Director.h"

namespace engine {

/// [{"name": "shoot", "length": 0.5, "loop": false,
///   "events": [{"at": 0.5, "function": "Damage", "int": 1, "string": "", "float": 0}]}]
template <>
struct FieldIO<std::vector<AnimatorState>> {
    static constexpr std::string_view kType = "animator states";
    static bool Read(const json::Node& n, std::vector<AnimatorState>& out, LoadContext& ctx) {
        if (!n.IsArray()) return false;
        std::vector<AnimatorState> states;
        for (const json::NodePtr& item : n.AsArray()) {
            AnimatorState s;
            if (!item->IsTable() || !ReadValue(*item->Get("name"), s.name)) return false;
            if (item->Has("length") && !ReadValue(*item->Get("length"), s.length)) return false;
            if (item->Has("loop") && !ReadValue(*item->Get("loop"), s.loop)) return false;
            if (const json::Node* events = item->Find("events")) {
                if (!events->IsArray()) return false;
                for (const json::NodePtr& ev : events->AsArray()) {
                    AnimationEvent e;
                    if (!ev->IsTable() || !ReadValue(*ev->Get("function"), e.functionName) ||
                        !ReadValue(*ev->Get("at"), e.at))
                        return false;
                    if (ev->Has("string")) ReadValue(*ev->Get("string"), e.stringParameter);
                    if (ev->Has("int")) ReadValue(*ev->Get("int"), e.intParameter);
                    if (ev->Has("float")) ReadValue(*ev->Get("float"), e.floatParameter);
                    s.events.push_back(std::move(e));
                }
            }
            if (!(s.length > 0)) ctx.Error("animator state \"" + s.name + "\": length must be > 0");
            states.push_back(std::move(s));
        }
        out = std::move(states);
        return true;
    }
};

/// "None", "Hold" or "Loop".
template <>
struct FieldIO<Director::WrapMode> {
    static constexpr std::string_view kType = "\"None\" | \"Hold\" | \"Loop\"";
    static bool Read(const json::Node& n, Director::WrapMode& out, LoadContext&) {
        std::string s;
        if (!ReadValue(n, s)) return false;
        if (s == "None")
            out = Director::WrapMode::None;
        else if (s == "Hold")
            out = Director::WrapMode::Hold;
        else if (s == "Loop")
            out = Director::WrapMode::Loop;
        else
            return false;
        return true;
    }
};

void RegisterAnimComponents() {
    ComponentRegistry::Register<Animator>("Animator")
        .Field("states", &Animator::states)
        .Field("defaultState", &Animator::defaultState)
        .Field("speed", &Animator::speed);
    ComponentRegistry::Register<Director>("Director")
        .Field("duration", &Director::duration)
        .Field("playOnAwake", &Director::playOnAwake)
        .Field("wrapMode", &Director::wrapMode)
        .Field("speed", &Director::speed);
}

}  // namespace engine
