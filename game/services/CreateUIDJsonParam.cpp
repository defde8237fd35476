/*
 * Builds the payload by plain concatenation, which is enough because all three members are
 * integers and need no quoting or escaping.
 */
#include "game/services/CreateUIDJsonParam.h"

namespace TovoGame {

std::string CreateUIDJsonParam::ToJson() const {
    return "{\"ctime\":" + std::to_string(ctime) + ",\"user_type\":" + std::to_string(user_type) +
           ",\"device_level\":" + std::to_string(device_level) + "}";
}

}  // namespace TovoGame
