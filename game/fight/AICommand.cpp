/*
 * Builds orders that carry a target unit and turns a command type into the text shown for it.
 */
#include "game/fight/AICommand.h"

#include "game/fight/Unit.h"

namespace game {

AICommand::AICommand(CommandType type, engine::Vec3 dest, Unit* t)
    : commandType(type), destination(dest), target(t) {}
// The destination keeps its default here, so the target alone tells where the order applies.
AICommand::AICommand(CommandType type, Unit* t) : commandType(type), target(t) {}

const char* AICommand::TypeName(CommandType type) {
    switch (type) {
        case CommandType::GoToAndIdle:
            return "GoToAndIdle";
        case CommandType::GoToAndGuard:
            return "GoToAndGuard";
        case CommandType::AttackTarget:
            return "AttackTarget";
        case CommandType::Stop:
            return "Stop";
        case CommandType::Die:
            return "Die";
    }
    // Reached only by a value outside the enum, such as a cast number.
    return "?";
}

}  // namespace game
