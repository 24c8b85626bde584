#pragma once
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/physics/WorldShape.h"

namespace engine {

// The grid's items for sphere queries: each listed once, in the cell its bounds'
// lower corner falls in (its home), so a query meets no item twice and needs no
// marks. When a second query since anything moved reads a cell of a group's worth
// of items or more (the first reads the caller's arrays: poses change every frame,
// and many cells meet only one query a frame), its items are copied into packed
// records (bounds, centre, layer, trigger flag) sorted along the cell's widest
// spread of centres, in groups of up to GROUP items spread over no more than a
// quarter of a cell: a query reads them from sequential memory, and takes a whole
// group at once when the box around its centres lies within the sphere, since an
// item whose centre does overlaps it. Beside the records lie the cores of capsules
// and spheres: the exact test at a sphere's edge reads nothing else.
class HomeCells {
public:
    // What a sphere test reads of an item beside its bounds.
    struct Probe {
        Vec3 center;            // of its shape, which the shape holds
        uint32_t layerBit = 0;  // 0 for a layer outside 0..31: only "every layer" finds it
    };

    // The caller's arrays, by item, read when records are made: kept alive by the caller.
    void SetSources(const std::vector<Aabb>& bounds, const std::vector<Probe>& probes,
                    const std::vector<uint8_t>& triggers, const std::vector<WorldShape>& shapes);
    // Lays the cells out again from scratch with room in each: home[i] is item i's cell, or NONE.
    void Lay(size_t cellCount, float cellSize, const std::vector<uint32_t>& home);
    // False when the cell has no room left: the caller lays everything out again.
    bool Add(size_t cell, uint32_t item);
    void Remove(size_t cell, uint32_t item);

    // For each item at home in `cell` whose bounds meet `box` and which accepts(layerBit,
    // trigger): add(i) when its centre is within reachSq of `center` (squared as
    // Vec3::SqrLength sums) or its shape overlaps the sphere (shapes::OverlapsSphere;
    // exact(i) for a box). accepts must hold for an item when it holds for fewer layer
    // bits or a trigger flag where the item has none. An item tested on its own is
    // tested only if wanted(i) (a query after the first find only wants older items);
    // a whole group may still add items not wanted. `epoch` changes whenever anything moved.
    // Without mayPack the cell is read in place unless it is packed already: a query
    // that wants few items tests each with one comparison, and a copy would not pay.
    template <class Accepts, class Wanted, class Found, class Exact>
    void Visit(size_t cell, uint64_t epoch, const Aabb& box, Vec3 center, float radius, float reachSq, bool mayPack,
               Accepts&& accepts, Wanted&& wanted, Found&& add, Exact&& exact);

    static constexpr uint32_t NONE = 0xffffffffu;
    static constexpr uint32_t GROUP = 8;
    static constexpr uint32_t SLACK = 2;  // spare room per cell, so moves rarely lay out again
    // A cell is packed when this many queries since the last change have read it in
    // place, and only when it holds enough items for the copy to pay.
    static constexpr uint32_t READS_BEFORE_PACKING = 1;
    static constexpr uint32_t PACKED_FROM = GROUP;

private:
    struct Cell {
        uint32_t start = 0;  // first slot in items; the next cell's start ends its room
        uint32_t count = 0;
        uint32_t packed = 0;  // first record and group, valid while stamp is the query's epoch
        uint32_t packedGroups = 0;
        uint32_t groupCount = 0;
        uint64_t stamp = 0;
        uint64_t seen = 0;   // the epoch of the last query that read the caller's arrays
        uint32_t reads = 0;  // how many did, in that epoch
        uint8_t axis = 0;    // along which its records are sorted
    };
    struct Record {
        Aabb bounds;
        Vec3 center;
        uint32_t layerBit;
        uint32_t item;
        uint8_t trigger;
    };
    struct Core {  // of a capsule, or a sphere (a == b), at the record's place in cores
        Vec3 a;
        Vec3 b;
        float radius;
        uint8_t box;  // a box instead: exact(i) decides
    };
    struct Group {
        Aabb bounds;      // around its items' bounds
        Aabb centers;     // around its items' centres
        uint32_t layers;  // the layer bits every item has
        uint8_t trigger;  // whether any item is a trigger
        uint32_t end;     // past its last record
    };

    template <class Accepts, class Wanted, class Found, class Exact>
    void VisitItems(const Cell& c, const Aabb& box, Vec3 center, float reachSq, Accepts&& accepts, Wanted&& wanted,
                    Found&& add, Exact&& exact) const;
    void Pack(size_t cell, uint64_t epoch);
    static float FarthestSq(const Aabb& box, Vec3 center);

    std::vector<Cell> cells;  // one extra at the end, whose start closes the last room
    std::vector<uint32_t> items;
    // The records and groups of the cells packed since the last change, cell by cell.
    std::vector<Record> records;
    std::vector<Core> cores;
    std::vector<Group> groups;
    std::vector<std::pair<float, uint32_t>> order;  // scratch of Pack: a cell's items by their key
    uint64_t packedEpoch = 0;
    float groupSpread = 0;  // the widest a group's centres spread along the sorted axis
    const std::vector<Aabb>* itemBounds = nullptr;
    const std::vector<Probe>* itemProbes = nullptr;
    const std::vector<uint8_t>* itemTriggers = nullptr;
    const std::vector<WorldShape>* itemShapes = nullptr;
};

// The farthest corner of `box` from `center`, squared as Vec3::SqrLength sums: no
// point the box holds is farther, rounding included (each step is monotonic).
inline float HomeCells::FarthestSq(const Aabb& box, Vec3 center) {
    auto far = [](float lo, float hi, float c) { return std::max(std::fabs(lo - c), std::fabs(hi - c)); };
    return Vec3{far(box.min.x, box.max.x, center.x), far(box.min.y, box.max.y, center.y),
                far(box.min.z, box.max.z, center.z)}
        .SqrLength();
}

template <class Accepts, class Wanted, class Found, class Exact>
void HomeCells::Visit(size_t cell, uint64_t epoch, const Aabb& box, Vec3 center, float radius, float reachSq,
                      bool mayPack, Accepts&& accepts, Wanted&& wanted, Found&& add, Exact&& exact) {
    Cell& c = cells[cell];
    if (c.count == 0) return;
    if (c.stamp != epoch) {
        if (c.seen != epoch) {
            c.seen = epoch;
            c.reads = 0;
        }
        if (c.count < PACKED_FROM || c.reads < READS_BEFORE_PACKING || !mayPack) {
            c.reads++;
            VisitItems(c, box, center, reachSq, accepts, wanted, add, exact);
            return;
        }
        Pack(cell, epoch);
    }
    const Record* end = records.data() + c.packed;
    for (const Group *group = groups.data() + c.packedGroups, *lastGroup = group + c.groupCount; group < lastGroup;
         group++) {
        const Record* first = end;
        end = records.data() + group->end;
        if (!shapes::BoundsOverlap(group->bounds, box)) continue;
        // Every centre within the box and the sphere: every item's own test would pass on it.
        const Aabb& g = group->centers;
        const bool inBox = (box.min.x <= g.min.x) & (box.min.y <= g.min.y) & (box.min.z <= g.min.z) &
                           (g.max.x <= box.max.x) & (g.max.y <= box.max.y) & (g.max.z <= box.max.z);
        if (inBox && accepts(group->layers, group->trigger != 0) && FarthestSq(g, center) <= reachSq) {
            for (const Record* r = first; r < end; r++) add(r->item);
            continue;
        }
        for (const Record* r = first; r < end; r++) {
            if (!wanted(r->item) || !shapes::BoundsOverlap(box, r->bounds) || !accepts(r->layerBit, r->trigger != 0))
                continue;
            if ((r->center - center).SqrLength() <= reachSq) {
                add(r->item);
                continue;
            }
            const Core& core = cores[static_cast<size_t>(r - records.data())];
            if (core.box ? exact(r->item) : shapes::CoreOverlapsSphere(core.a, core.b, core.radius, center, radius))
                add(r->item);
        }
    }
}

// Visit's tests on the caller's arrays, for a cell not packed yet.
template <class Accepts, class Wanted, class Found, class Exact>
void HomeCells::VisitItems(const Cell& c, const Aabb& box, Vec3 center, float reachSq, Accepts&& accepts,
                           Wanted&& wanted, Found&& add, Exact&& exact) const {
    const std::vector<Aabb>& bounds = *itemBounds;
    const std::vector<Probe>& probes = *itemProbes;
    const std::vector<uint8_t>& triggers = *itemTriggers;
    for (const uint32_t *k = items.data() + c.start, *end = k + c.count; k < end; k++) {
        const uint32_t i = *k;
        if (!wanted(i) || !shapes::BoundsOverlap(box, bounds[i]) || !accepts(probes[i].layerBit, triggers[i] != 0))
            continue;
        if ((probes[i].center - center).SqrLength() <= reachSq || exact(i)) add(i);
    }
}

}  // namespace engine
