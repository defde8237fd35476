#pragma once

namespace game {

/// What the `enter` and `exit` ports of story nodes carry: nothing; only the connections
/// count.
struct Empty {};

}  // namespace game
