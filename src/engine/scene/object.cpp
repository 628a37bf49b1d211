/*
 * Gives each object a slot in one process-wide table and resolves ids against it. Construction
 * reuses a freed slot or appends one, and destruction raises the generation before freeing the
 * slot.
 */
#include "engine/scene/object.h"

#include <cassert>

namespace engine {
namespace {

struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};

// Slot 0 is never handed out, so a zero id means "none".
struct ObjectTable {
    std::vector<Slot> slots{Slot{}};
    std::vector<uint32_t> freeSlots;
    uint64_t made = 0;
};

ObjectTable& Table() {
    static ObjectTable table;
    return table;
}

}  // namespace

Object::Object() {
    auto& table = Table();
    uint32_t index;
    if (!table.freeSlots.empty()) {
        index = table.freeSlots.back();
        table.freeSlots.pop_back();
    } else {
        index = static_cast<uint32_t>(table.slots.size());
        table.slots.push_back({});
    }
    table.slots[index].object = this;
    id_ = {index, table.slots[index].generation};
    ++table.made;
}

Object::~Object() {
    // Runs after the derived destructors, so the id still resolves while they execute.
    auto& table = Table();
    Slot& slot = table.slots[id_.index];
    assert(slot.object == this);
    slot.object = nullptr;
    // If the object with id {5, 1} dies, the next user of slot 5 gets {5, 2}, and the old id
    // resolves to null.
    ++slot.generation;
    table.freeSlots.push_back(id_.index);
}

Object* Object::Resolve(ObjectId id) {
    if (id.index == 0) return nullptr;
    const auto& table = Table();
    if (id.index >= table.slots.size()) return nullptr;
    const Slot& slot = table.slots[id.index];
    return slot.generation == id.generation ? slot.object : nullptr;
}

uint64_t Object::MadeSoFar() { return Table().made; }

}  // namespace engine
