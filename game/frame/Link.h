#pragma once

#include <string>

#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"

namespace game {

/// A call from a folder up into one above it, which the lower folder may not include. The
/// lower folder declares an interface I of what it asks (with `kLinkName`, and methods that
/// do nothing by default); the composition root implements it by calling the manager above
/// that does it, and installs it once at start-up (RegisterGameComponents); the lower folder
/// calls `Link<I>::Get()`. A process reset forgets it, as it forgets the component kinds
/// registered beside it.
///
///     Link<GridEventRunner>::Get().DoEvent(cell, id);
template <class I>
class Link {
public:
    static void Install(I& implementation) { S().installed = &implementation; }

    /// The installed implementation; before the root installed one, an I that does nothing,
    /// with an error line naming I.
    static I& Get() {
        State& s = S();
        if (s.installed) return *s.installed;
        engine::Log::Error(std::string("game: no ") + I::kLinkName + " installed; call ignored");
        return s.none;
    }

private:
    struct State {
        I* installed = nullptr;
        I none;
    };

    static State& S() {
        return engine::EngineContext::Part<State>(engine::ResetStage::Game,
                                                  engine::PartLife::UntilReset);
    }
};

}  // namespace game
