#pragma once

#include <map>
#include <vector>

#include "engine/scene/Component.h"
#include "game/config/TableHold.h"

namespace CsvHelper {
struct ResProductData;
}

namespace game {

class BuildingBase;

/// What a standing building makes by the production table (`BuildResProduceConfig`): each
/// entry of its type and level adds `count` of `resId` every `duration` seconds of game
/// time while the building is undamaged and its type has `ProductRes` set. What is made
/// waits to be collected, at most `kRounds` rounds of each entry; a full entry stops its
/// clock until the player collects. While something waits, a bubble over the building
/// (`UIRoot/PanelRoot/Produce_<uid>`) shows it, and a tap on the bubble collects it.
class BuildingProduce : public engine::Component {
public:
    static constexpr int kRounds = 3;
    static constexpr const char* kBubble = "UIPrefab/Bubble_Produce";

    /// Resource type to the amount waiting.
    const std::map<int, int>& Ready() const { return m_ready; }
    /// Adds what waits to the player's resources (`ResourceMgr.AddRes`), empties it and
    /// removes the bubble; false when nothing waited.
    bool Collect();
    /// Hands over what another building held (a merge keeps the harvest of both).
    void Take(BuildingProduce& other);

    /// One step of `seconds` for `entries`: advances each entry's clock in `elapsed` (one
    /// slot per entry) and adds whole rounds to `ready`, up to `kRounds` rounds of the
    /// entries of each resource. Entries without a resource, count or finite duration make
    /// nothing. True when `ready` changed. Allocates nothing while nothing is made.
    static bool Step(const std::vector<CsvHelper::ResProductData>& entries,
                     std::vector<float>& elapsed, std::map<int, int>& ready, float seconds);

protected:
    void Update() override;
    void OnDestroy() override;

private:
    BuildingBase* Owner();
    /// The entries of the building's type and level, or null when it makes nothing now.
    const std::vector<CsvHelper::ResProductData>* Entries();
    void ShowBubble();
    void RemoveBubble();

    std::map<int, int> m_ready;
    std::vector<float> m_elapsed;
    int m_level = -1;  // the level m_elapsed and m_entries are for
    int m_type = -1;
    const std::vector<CsvHelper::ResProductData>* m_entries = nullptr;  // the table's row
    CsvHelper::TableHold m_entriesHold;                                 // keeps it
    engine::Ref<BuildingBase> m_owner;
    engine::Ref<engine::SceneObject> m_bubble;
};

}  // namespace game
