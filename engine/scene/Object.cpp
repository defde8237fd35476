#include "engine/scene/Object.h"

#include <vector>

#include "engine/core/EngineContext.h"

namespace engine {
namespace {

// Owned by the engine context and freed after every scene, so an object freed at
// process exit still finds its slot. Objects and generations in two lists: a slot costs
// 12 bytes, not 16 (a map holds a slot for each of its objects and components).
struct SlotTable {
    // Slot 0 is never used: a zero handle is null.
    std::vector<Object*> objects = std::vector<Object*>(1);
    std::vector<uint32_t> generations = std::vector<uint32_t>(1, 1);
    std::vector<uint32_t> free;
    size_t live = 0;
};

SlotTable& Table() {
    return EngineContext::Part<SlotTable>(ResetStage::Objects);
}

}  // namespace

Object::Object() {
    SlotTable& table = Table();
    uint32_t index;
    if (!table.free.empty()) {
        index = table.free.back();
        table.free.pop_back();
    } else {
        index = static_cast<uint32_t>(table.objects.size());
        table.objects.push_back(nullptr);
        table.generations.push_back(1);
    }
    table.objects[index] = this;
    m_handle = {index, table.generations[index]};
    ++table.live;
}

Object::~Object() {
    SlotTable& table = Table();
    if (m_handle.index >= table.objects.size()) return;  // a table made after the exit teardown
    table.objects[m_handle.index] = nullptr;
    uint32_t& generation = table.generations[m_handle.index];
    if (++generation == 0) generation = 1;
    table.free.push_back(m_handle.index);
    --table.live;
}

Object* Object::FromHandle(Handle handle) {
    const SlotTable& table = Table();
    if (handle.index == 0 || handle.index >= table.objects.size()) return nullptr;
    return table.generations[handle.index] == handle.generation ? table.objects[handle.index]
                                                                : nullptr;
}

size_t Object::LiveCount() {
    return Table().live;
}

}  // namespace engine
