/*
 * Keeps the installation's user id and turns game events into remote log records. InitUID loads or
 * creates the id in the preferences; TrackFacebookEvent builds the record text, passes it to
 * LogManager::CBLog and then tells the listeners. The id, the creation record's parameters and the
 * listener list share one state object in the engine context, which lives until the Game reset.
 * The preferences hold what must outlast it: the id and the mark that the creation event was sent.
 */
#include "game/services/Stat.h"

#include <cstdint>
#include <cstdio>
#include <random>
#include <utility>
#include <vector>

#include "engine/core/EngineContext.h"
#include "engine/platform/Prefs.h"
#include "game/services/LogManager.h"

namespace TovoGame {
namespace {

constexpr const char* kUidKey = "ZellikUID";

struct StatState {
    std::optional<std::string> _uid;
    CreateUIDJsonParam _jsonParam;
    std::vector<std::pair<int, Stat::Listener>> listeners;
    int nextToken = 1;
};

// A version-4 UUID from the system's random source. Not from the game's seeded source:
// every run of a seed would give every installation the same id.
std::string NewUuid() {
    // Four draws of 32 bits fill the sixteen bytes, the lowest byte of each word first.
    std::random_device device;
    std::uint8_t b[16];
    for (int i = 0; i < 16; i += 4) {
        const std::uint32_t word = device();
        for (int k = 0; k < 4; ++k)
            b[i + k] = static_cast<std::uint8_t>(word >> (8 * k));
    }
    // The version and variant bits are fixed: a drawn 0xAB in byte 6 becomes 0x4B, and 0xFF in
    // byte 8 becomes 0xBF. The other 122 bits stay random.
    b[6] = static_cast<std::uint8_t>((b[6] & 0x0F) | 0x40);
    b[8] = static_cast<std::uint8_t>((b[8] & 0x3F) | 0x80);
    // 32 hexadecimal digits, four hyphens and the terminating null make 37.
    char text[37];
    std::snprintf(text, sizeof text,
                  "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", b[0],
                  b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13],
                  b[14], b[15]);
    return text;
}

StatState& State() {
    return engine::EngineContext::Part<StatState>(engine::ResetStage::Game,
                                                  engine::PartLife::UntilReset);
}

}  // namespace

// The names are part of the record text, so renaming one changes what the log receives. The switch
// has no default, which lets a compiler warn when a new event is left out; such an event would get
// an empty name.
std::string_view StatEventName(StatEvent statEvent) {
    switch (statEvent) {
        case StatEvent::CreateUId:
            return "CreateUId";
        case StatEvent::LOADING_END:
            return "LOADING_END";
        case StatEvent::CG_END_1:
            return "CG_END_1";
        case StatEvent::CONVERSATION_END_1:
            return "CONVERSATION_END_1";
        case StatEvent::REPAIR_MAINCITY_FINISH_1:
            return "REPAIR_MAINCITY_FINISH_1";
        case StatEvent::REPAIR_OCTOPUSCAR_FINISH_1:
            return "REPAIR_OCTOPUSCAR_FINISH_1";
        case StatEvent::BUILD_OCTOPUSCAR_FINISH_1:
            return "BUILD_OCTOPUSCAR_FINISH_1";
        case StatEvent::COMPOSE_OCTOPUSCAR_FINISH_1:
            return "COMPOSE_OCTOPUSCAR_FINISH_1";
        case StatEvent::CONVERSATION_END_2:
            return "CONVERSATION_END_2";
        case StatEvent::GUIDE_HALFPOLLUTION_1:
            return "GUIDE_HALFPOLLUTION_1";
        case StatEvent::GUIDE_GREENING_1:
            return "GUIDE_GREENING_1";
        case StatEvent::CONVERSATION_END_3:
            return "CONVERSATION_END_3";
        case StatEvent::BUILD_CAMP_FINISH_1:
            return "BUILD_CAMP_FINISH_1";
        case StatEvent::CLOUD_CLICK_X_Y:
            return "CLOUD_CLICK_X_Y";
        case StatEvent::CLOUD_CLEAR_X_Y:
            return "CLOUD_CLEAR_X_Y";
        case StatEvent::GREENING_X_Y:
            return "GREENING_X_Y";
    }
    return "";
}

// A stored id wins, so the id stays the same from run to run; only an installation without the key
// gets a new one.
void Stat::InitUID() {
    StatState& s = State();
    if (engine::Prefs::HasKey(kUidKey)) {
        s._uid = engine::Prefs::GetString(kUidKey);
        return;
    }
    s._uid = NewUuid();
    engine::Prefs::SetString(kUidKey, *s._uid);
}

// The reference points into the shared state, so it must not be held across a reset.
const std::optional<std::string>& Stat::GetUID() {
    return State()._uid;
}

// CreateUId, for example, gives "statIndex_0". The number is stored in preferences, so renumbering
// the events would detach marks already set.
std::string Stat::GetKey(StatEvent statEvent) {
    return STAT_INDEX + std::to_string(static_cast<int>(statEvent));
}

void Stat::TrackFacebookEvent(StatEvent statEvent, std::optional<std::string_view> param_content) {
    StatState& s = State();
    const std::string_view name = StatEventName(statEvent);
    std::string text;
    CB_LOG_TYPE type = CB_LOG_TYPE::ZellikEvent;
    if (statEvent == StatEvent::CreateUId) {
        const std::string key = GetKey(StatEvent::CreateUId);
        // A repeated creation event ends here: no record is written and no listener is told.
        if (engine::Prefs::GetInt(key, 0) == 1) return;
        // Marked before sending: the event goes out at most once per installation.
        engine::Prefs::SetInt(key, 1);
        s._jsonParam.ctime = LogManager::RecordSources().unixTime();
        text = s._jsonParam.ToJson();
        type = CB_LOG_TYPE::ZellikCreateUId;
    } else {
        // LOADING_END, for example, is sent as "1-LOADING_END".
        text = std::to_string(static_cast<int>(statEvent)) + "-" + std::string(name);
    }
    LogManager::CBLog(type, text, param_content, true, false);
    // Told once the record is queued (and in the queue file): a line seen means it is kept.
    const auto listeners = s.listeners;  // a listener may remove itself
    // The loop runs over a copy, so a listener removed during this round may still be called once,
    // and one added now first hears the next event.
    for (const auto& [token, listener] : listeners)
        listener(name, param_content);
}

// Tokens count up from 1 and are not reused until a reset, which starts the count again and
// forgets the listeners.
int Stat::AddListener(Listener listener) {
    StatState& s = State();
    s.listeners.emplace_back(s.nextToken, std::move(listener));
    return s.nextToken++;
}

// An unknown token removes nothing, so removing twice does no harm.
void Stat::RemoveListener(int token) {
    std::erase_if(State().listeners, [token](const auto& l) { return l.first == token; });
}

}  // namespace TovoGame
