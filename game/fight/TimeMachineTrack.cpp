/*
 * Builds run-time behaviours from the track's clips and hands each frame to the mixer.
 * OnGraphCreate has to run before ProcessFrame, since it gives the mixer its director and marker
 * times.
 */
#include "game/fight/TimeMachineTrack.h"

#include "engine/core/Format.h"

namespace game {

using Action = TimeMachineBehaviour::TimeMachineAction;

std::string TimeMachineTrack::ClipName(const TimeMachineClip& c) {
    switch (c.action) {
        case Action::Marker:
            return "● " + c.markerLabel;
        case Action::JumpToTime:
            return "↩ " + engine::Format("%g", static_cast<double>(c.timeToJumpTo));
        case Action::JumpToMarker:
            return "↩ " + c.markerToJumpTo;
        case Action::Pause:
            return "||";
    }
    return {};
}

void TimeMachineTrack::OnGraphCreate(engine::Director& director) {
    // Starting afresh also resets clipExecuted, so pauses work again in a new run.
    behaviours.clear();
    mixer = TimeMachineMixerBehaviour{};
    mixer.OnPlayableCreate(director);
    for (TimeMachineClip& c : clips) {
        c.displayName = ClipName(c);
        // emplace keeps the first marker when two share a label.
        if (c.action == Action::Marker) mixer.markerClips.emplace(c.markerLabel, c.start);
        TimeMachineBehaviour b;
        b.action = c.action;
        b.condition = c.condition;
        b.markerToJumpTo = c.markerToJumpTo;
        b.markerLabel = c.markerLabel;
        b.timeToJumpTo = c.timeToJumpTo;
        b.platoon = c.platoon.Resolve(director.sceneObject());
        // One behaviour per clip, in clip order, because the mixer matches them to frames by
        // index.
        behaviours.push_back(b);
    }
}

void TimeMachineTrack::ProcessFrame(engine::Director&, std::span<const engine::ClipFrame> frames) {
    mixer.ProcessFrame(behaviours, frames);
}

}  // namespace game
