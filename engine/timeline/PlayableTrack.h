#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/FieldIO.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/timeline/Director.h"
#include "engine/timeline/ExposedReference.h"
#include "engine/timeline/TrackKinds.h"

namespace engine {

class Director;

/// What every clip of a custom track has: its span in seconds and the lengths of the linear
/// ramps of its weight at either end. `displayName` is what the track names it.
struct PlayableClip {
    float start = 0;
    float end = 0;
    float easeIn = 0;
    float easeOut = 0;
    std::string displayName;

    /// The weight at director time t: 0 outside [start, end), else 1 ramped over the eases.
    float WeightAt(double t) const;
    bool ActiveAt(double t) const { return t >= start && t < end; }
};

/// Registers a clip record with the timing fields first, then the kind's own.
template <class Clip>
TypeBuilder<Clip> RegisterClip(std::string name) {
    static_assert(std::is_base_of_v<PlayableClip, Clip>);
    auto b = TypeRegistry::Register<Clip>(std::move(name));
    using Seconds = float Clip::*;
    b.Field("start", static_cast<Seconds>(&PlayableClip::start))
        .Range(0)
        .Field("end", static_cast<Seconds>(&PlayableClip::end))
        .Range(0)
        .Field("easeIn", static_cast<Seconds>(&PlayableClip::easeIn))
        .Range(0)
        .Field("easeOut", static_cast<Seconds>(&PlayableClip::easeOut))
        .Range(0);
    return b;
}

/// One clip's state in a frame of the director.
struct ClipFrame {
    float weight = 0;
    double localTime = 0;  // seconds since the clip's start
    bool active = false;
};

/// A track of a kind registered by the game: clip assets, and behaviours (one per clip)
/// made when the director's graph is made; a mixer may run over all clips each frame.
/// The director calls, in order: OnGraphCreate (on Play from stopped), per frame
/// OnClipPlay / OnClipPause as each clip becomes active or stops being active (a pause of
/// the director pauses the active ones), then ProcessFrame with every clip's weight;
/// OnGraphDestroy when it stops or is destroyed.
class PlayableTrack {
public:
    virtual ~PlayableTrack() = default;

    std::string kind;
    ExposedReference<SceneObject> binding;

    virtual size_t clipCount() const = 0;
    virtual const PlayableClip& clipAt(size_t index) const = 0;
    /// Reads the `clips` list of the track's file entry.
    virtual bool ReadClips(const json::Node& clips, LoadContext& ctx) = 0;

    virtual void OnGraphCreate(Director&) {}
    virtual void OnGraphDestroy(Director&) {}
    virtual void OnClipPlay(Director&, size_t) {}
    virtual void OnClipPause(Director&, size_t) {}
    virtual void ProcessFrame(Director&, std::span<const ClipFrame>) {}

    /// Each clip's frame at director time t.
    void Frames(double t, std::vector<ClipFrame>& out) const;
    /// The bound object, resolved through the director.
    SceneObject* Bound(const Director& director) const;

    // The director's bookkeeping of which clips are active.
    std::vector<char> wasActive;
};

/// Clips of one record type.
template <class Clip>
class ClipTrack : public PlayableTrack {
public:
    std::vector<Clip> clips;

    size_t clipCount() const override { return clips.size(); }
    const PlayableClip& clipAt(size_t index) const override { return clips[index]; }
    bool ReadClips(const json::Node& n, LoadContext& ctx) override {
        return FieldIO<std::vector<Clip>>::Read(n, clips, ctx);
    }
};

/// A director's track: an engine kind as a record, or a registered custom kind with its
/// `binding` and `clips`.
template <>
struct FieldIO<TimelineTrack> {
    static std::string Type() { return "track"; }
    static bool Read(const json::Node& n, TimelineTrack& out, LoadContext& ctx) {
        if (!n.IsTable()) return false;
        std::string kind;
        if (const json::Node* k = n.Get("kind").get(); k && ReadValue(*k, kind)) {
            if (auto track = TrackKinds::Make(kind)) {
                // What does not fit is an error line and is left out; the track and the
                // director's other tracks still play.
                for (const auto& entry : n.AsTable()) {
                    if (entry.key == "kind") continue;
                    if (entry.key == "binding") {
                        if (!FieldIO<ExposedReference<SceneObject>>::Read(*entry.value,
                                                                          track->binding, ctx))
                            ctx.Error(kind + ".binding: expected a reference");
                    } else if (entry.key == "clips") {
                        if (!track->ReadClips(*entry.value, ctx))
                            ctx.Error(kind + ".clips: a clip does not fit; the track has none");
                    } else {
                        ctx.Error(kind + ": unknown field " + std::string(entry.key));
                    }
                }
                out.kind = kind;
                out.playable = std::move(track);
                return true;
            }
        }
        return ReadFields(TypeSlot<TimelineTrack>(), &out, n, ctx);
    }
};

}  // namespace engine
