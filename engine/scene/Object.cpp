#include "engine/scene/Object.h"

#include "engine/core/EngineContext.h"

namespace engine {
namespace {

struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};

// Owned by the engine context and freed after every scene, so an object freed at
// process exit still finds its slot.
struct SlotTable {
    std::vector<Slot> slots = std::vector<Slot>(1);  // slot 0 is never used: a zero handle is null
    std::vector<uint32_t> free;
    size_t live = 0;
};

SlotTable& Table() {
    return EngineContext::Part<SlotTable>(ResetStage::Objects);
}

}  // namespace

Object::Object() {
    SlotTable& table = Table();
    auto& slots = table.slots;
    auto& free = table.free;
    uint32_t index;
    if (!free.empty()) {
        index = free.back();
        free.pop_back();
    } else {
        index = static_cast<uint32_t>(slots.size());
        slots.push_back({});
    }
    slots[index].object = this;
    m_handle = {index, slots[index].generation};
    ++table.live;
}

Object::~Object() {
    SlotTable& table = Table();
    if (m_handle.index >= table.slots.size()) return;  // a table made after the exit teardown
    auto& slot = table.slots[m_handle.index];
    slot.object = nullptr;
    ++slot.generation;
    if (slot.generation == 0) slot.generation = 1;
    table.free.push_back(m_handle.index);
    --table.live;
}

Object* Object::FromHandle(Handle handle) {
    const auto& slots = Table().slots;
    if (handle.index == 0 || handle.index >= slots.size()) return nullptr;
    const Slot& slot = slots[handle.index];
    return slot.generation == handle.generation ? slot.object : nullptr;
}

size_t Object::LiveCount() {
    return Table().live;
}

}  // namespace engine
