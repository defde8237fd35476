/*
 * Reads and writes a bus event in content: a text is matched against the member names, a number is
 * taken as the value, and writing gives the name.
 */
#pragma once

#include <string>

#include "engine/assets/FieldIO.h"
#include "game/frame/GameEvent.h"

namespace engine {

/// A bus event in content: its member name ("Talk_End") or its number.
template <>
struct FieldIO<game::GameEvent> {
    static std::string Type() { return "event name"; }
    static bool Read(const json::Node& n, game::GameEvent& out, LoadContext&) {
        int value = -1;
        std::string name;
        if (ReadValue(n, name)) {
            for (int i = 0; i < game::kGameEventCount; ++i)
                if (game::GameEventName(static_cast<game::GameEvent>(i)) == name) value = i;
        } else if (!ReadValue(n, value)) {
            return false;
        }
        // A name that matched nothing is still -1 here, so unknown names and out-of-range numbers
        // both fail and leave `out` as it was.
        if (value < 0 || value >= game::kGameEventCount) return false;
        out = static_cast<game::GameEvent>(value);
        return true;
    }
    static void Write(FieldWriter& w, const game::GameEvent& v) {
        w.String(std::string(game::GameEventName(v)));
    }
};

}  // namespace engine
