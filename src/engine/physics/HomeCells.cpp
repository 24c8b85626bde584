/*
 * Stores each item's index under one home cell and copies busy cells into sorted, grouped records.
 * Lay builds one shared array with spare slots per cell, Add and Remove edit a cell's part of it,
 * and Visit calls Pack when a cell is worth copying. A cell's records count only while its stamp
 * equals the query's epoch, so each edit resets the stamp. SetSources must come before any
 * packing, because Pack reads bounds, centres, triggers and shapes through the pointers it stores.
 */
#include "engine/physics/HomeCells.h"

namespace engine {
namespace {

Aabb Around(const Aabb& a, Vec3 p) { return shapes::Union(a, {p, p}); }

}  // namespace

void HomeCells::SetSources(const std::vector<Aabb>& bounds, const std::vector<Probe>& probes,
                           const std::vector<uint8_t>& triggers, const std::vector<WorldShape>& shapes) {
    itemBounds = &bounds;
    itemProbes = &probes;
    itemTriggers = &triggers;
    itemShapes = &shapes;
}

void HomeCells::Lay(size_t cellCount, float cellSize, const std::vector<uint32_t>& home) {
    // The extra cell holds no items; its start lets Add measure the last real cell's room like any
    // other.
    cells.assign(cellCount + 1, {});
    groupSpread = cellSize / 4;
    for (uint32_t cell : home)
        if (cell != NONE) cells[cell].count++;
    uint32_t start = 0;
    for (Cell& cell : cells) {
        // The count is saved because the reset below clears it. A cell holding 4 items gets 4 + 2
        // + 2 = 8 slots, an empty one 2.
        uint32_t held = cell.count;
        cell = {start, 0, 0, 0, 0, 0, 0, 0, 0};
        start += held + held / 2 + SLACK;
    }
    items.assign(start, 0);
    // Count climbs back from zero as the write position, so each cell first lists its items in
    // ascending order.
    for (uint32_t i = 0; i < home.size(); i++)
        if (home[i] != NONE) items[cells[home[i]].start + cells[home[i]].count++] = i;
    records.clear();
    cores.clear();
    groups.clear();
    records.reserve(home.size());
    cores.reserve(home.size());
    groups.reserve(home.size() / 2 + 16);
    packedEpoch = 0;
}

bool HomeCells::Add(size_t cell, uint32_t item) {
    Cell& c = cells[cell];
    if (c.count == cells[cell + 1].start - c.start) return false;
    items[c.start + c.count++] = item;
    // Zero means not packed, so queries must use nonzero epochs. Without this, a cell packed in
    // the current epoch would go on answering without the new item.
    c.stamp = 0;
    return true;
}

void HomeCells::Remove(size_t cell, uint32_t item) {
    Cell& c = cells[cell];
    uint32_t* first = items.data() + c.start;
    // After the decrement this points at the last held item, which fills the gap. If that is the
    // item itself, find stops here and the write changes nothing. The item must be in this cell,
    // or another one would be lost.
    uint32_t* last = first + --c.count;
    *std::find(first, last, item) = *last;  // the next packing sorts them again
    c.stamp = 0;
}

// Copies the cell's items into records, sorted along the widest spread of their
// centres so that each group is compact. The order is kept in the cell's list too:
// items move little between packings, so the sort is mostly a pass over sorted items.
void HomeCells::Pack(size_t cell, uint64_t epoch) {
    if (packedEpoch != epoch) {  // every older record may be stale
        records.clear();
        cores.clear();
        groups.clear();
        packedEpoch = epoch;
    }
    Cell& c = cells[cell];
    // Kept as indexes, since packing further cells in this epoch may reallocate the vectors.
    c.packed = static_cast<uint32_t>(records.size());
    c.packedGroups = static_cast<uint32_t>(groups.size());
    c.stamp = epoch;
    uint32_t* list = items.data() + c.start;
    const std::vector<Aabb>& bounds = *itemBounds;
    const std::vector<Probe>& probes = *itemProbes;
    const std::vector<uint8_t>& triggers = *itemTriggers;
    const std::vector<WorldShape>& shapes = *itemShapes;
    // Needs at least one item; Visit returns early for an empty cell.
    Aabb spread{probes[list[0]].center, probes[list[0]].center};
    for (uint32_t k = 1; k < c.count; k++) spread = Around(spread, probes[list[k]].center);
    // The axis stays unless another spreads far wider: a new axis costs a full sort.
    const Vec3 size = spread.max - spread.min;
    const int widest = size.x >= size.y && size.x >= size.z ? 0 : (size.y >= size.z ? 1 : 2);
    // With a spread of 3 on the current axis, a widest of 5 keeps it (6 is not below 5), while 7
    // switches.
    if (shapes::Axis(size, c.axis) * 2 < shapes::Axis(size, widest)) c.axis = static_cast<uint8_t>(widest);
    const int axis = c.axis;
    order.clear();
    for (uint32_t k = 0; k < c.count; k++) order.push_back({shapes::Axis(probes[list[k]].center, axis), list[k]});
    // Insertion sort: close to one pass when the list is nearly in order, and equal keys keep
    // their order.
    for (size_t k = 1; k < order.size(); k++) {
        const auto moving = order[k];
        size_t at = k;
        for (; at > 0 && moving.first < order[at - 1].first; at--) order[at] = order[at - 1];
        order[at] = moving;
    }
    for (uint32_t k = 0; k < c.count; k++) {
        const uint32_t i = order[k].second;
        list[k] = i;
        const Probe& p = probes[i];
        records.push_back({bounds[i], p.center, p.layerBit, i, triggers[i]});
        const WorldShape& s = shapes[i];
        const bool capsule = s.kind == ShapeKind::CAPSULE;
        cores.push_back(
            {capsule ? s.segmentA : s.center, capsule ? s.segmentB : s.center, s.radius, s.kind == ShapeKind::BOX});
    }
    Record* first = records.data() + c.packed;
    Record* last = first + c.count;
    // Greedy cut along the sorted axis: with a cell size of 4 the spread limit is 1, so keys 0,
    // 0.4, 0.9 and 1.2 give one group of three and start the next at 1.2.
    for (Record* g = first; g < last;) {
        Group group{g->bounds, {g->center, g->center}, g->layerBit, g->trigger, 0};
        const float from = shapes::Axis(g->center, axis);
        Record* r = g + 1;
        for (; r < std::min(g + GROUP, last) && shapes::Axis(r->center, axis) - from <= groupSpread; r++) {
            group.bounds = shapes::Union(group.bounds, r->bounds);
            group.centers = Around(group.centers, r->center);
            // Layer bits are intersected and trigger flags joined, so a filter that accepts the
            // group accepts each item in it.
            group.layers &= r->layerBit;
            group.trigger |= r->trigger;
        }
        group.end = static_cast<uint32_t>(r - records.data());
        groups.push_back(group);
        g = r;
    }
    c.groupCount = static_cast<uint32_t>(groups.size()) - c.packedGroups;
}

}  // namespace engine
