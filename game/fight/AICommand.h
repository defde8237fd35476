#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Object.h"

namespace game {

class Unit;

/// An order for a unit or a platoon.
class AICommand {
public:
    enum class CommandType {
        GoToAndIdle = 0,
        GoToAndGuard = 1,
        AttackTarget = 2,
        Stop = 3,
        Die = 4
    };

    CommandType commandType = CommandType::Stop;
    engine::Vec3 destination;
    engine::Ref<Unit> target;

    AICommand(CommandType type, engine::Vec3 dest, Unit* t);
    AICommand(CommandType type, engine::Vec3 dest) : commandType(type), destination(dest) {}
    AICommand(CommandType type, Unit* t);
    explicit AICommand(CommandType type) : commandType(type) {}

    /// The member's name ("GoToAndGuard"), as a timeline shows a command clip.
    static const char* TypeName(CommandType type);
};

}  // namespace game
