/*
 * Sorts items into a dense grid of cells so that ray, box and sphere queries look only at those
 * nearby. Build takes a cell size from the median item, gives each item a range of cells and lets
 * Repack lay out one shared slot array. Move and Remove then edit that layout through Unlink and
 * Link, which falls back on Repack when room runs out. Cell lists, home cells and spans can all be
 * rebuilt from the placements. Cached crowd boxes hold for one epoch, so a change to an item has
 * to advance it.
 */
#include "engine/physics/SpatialGrid.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float INF = std::numeric_limits<float>::infinity();

float LargestExtent(const Aabb& b) { return std::max({b.max.x - b.min.x, b.max.y - b.min.y, b.max.z - b.min.z}); }

}  // namespace

// The cell must hold at least one item, since the first is read before the loop; VisitRay asks
// only from CROWDED items on.
const Aabb& SpatialGrid::CrowdBox(size_t cell) {
    Aabb& box = crowdBoxes[cell];
    if (crowdStamps[cell] == epoch) return box;
    const uint32_t* k = cellItems.data() + cells[cell].start;
    const std::vector<Aabb>& all = *itemBounds;
    box = all[*k];
    for (const uint32_t* end = k + cells[cell].count; ++k < end;) box = shapes::Union(box, all[*k]);
    crowdStamps[cell] = epoch;
    return box;
}

void SpatialGrid::Build(const std::vector<Aabb>& bounds, const std::vector<uint8_t>& present,
                        const std::vector<Probe>& probes, const std::vector<uint8_t>& triggers,
                        const std::vector<WorldShape>& shapes) {
    itemBounds = &bounds;
    homes.SetSources(bounds, probes, triggers, shapes);
    epoch++;
    dims[0] = dims[1] = dims[2] = 0;
    cells.clear();
    cellItems.clear();
    oversized.clear();
    placements.assign(bounds.size(), {});
    marks.assign(bounds.size(), 0);
    mark = 0;
    builtFor = inCells = 0;
    // With no limit nothing goes aside, and without cells nothing is inside, so after an empty
    // Build a Place returns false and asks for another Build.
    asideExtent = INF;
    if (std::find(present.begin(), present.end(), 1) == present.end()) return;
    float typical = ChooseCellSize(bounds, present);
    bool any = false;
    Aabb extent{};
    for (size_t i = 0; i < bounds.size(); i++) {
        if (!present[i]) continue;
        if (Aside(bounds[i])) {
            placements[i].where = Where::ASIDE;
            oversized.push_back(static_cast<uint32_t>(i));
            continue;
        }
        extent = any ? shapes::Union(extent, bounds[i]) : bounds[i];
        any = true;
        inCells++;
    }
    if (!any) return;
    // A little room on every side, so items at the edge can step about without new cells.
    Vec3 margin = (extent.max - extent.min) * EDGE_ROOM;
    FitCells({extent.min - margin, extent.max + margin}, typical, inCells);
    builtFor = inCells;
    for (size_t i = 0; i < bounds.size(); i++)
        if (present[i] && placements[i].where != Where::ASIDE) placements[i] = {Where::CELLS, PaddedRange(bounds[i])};
    Repack();
}

// Every case but an item staying in its cells.
bool SpatialGrid::Move(uint32_t item, const Aabb& bounds) {
    if (item >= placements.size()) Grow(item);
    Placement next;
    // Tested before Inside: an item kept aside needs no cells, so it may lie beyond the grid and
    // still be placed.
    if (Aside(bounds)) {
        next.where = Where::ASIDE;
    } else if (Inside(bounds)) {
        next = {Where::CELLS, PaddedRange(bounds)};
    } else {
        Unlink(item);
        return false;
    }
    const Placement& now = placements[item];
    if (now.where == next.where && (next.where != Where::CELLS || now.range == next.range)) return true;
    Unlink(item);
    Link(item, next);
    return true;
}

void SpatialGrid::Remove(uint32_t item) {
    epoch++;
    if (item < placements.size()) Unlink(item);
}

// Built for 100 items, this turns true at 217 in cells or at 41; the 16 keeps small grids from
// asking too soon.
bool SpatialGrid::Outgrown() const { return inCells > 2 * builtFor + 16 || 2 * inCells + 16 < builtFor; }

// A cell about as wide as a typical item; items far wider go aside.
float SpatialGrid::ChooseCellSize(const std::vector<Aabb>& bounds, const std::vector<uint8_t>& present) {
    std::vector<float> extents;
    for (size_t i = 0; i < bounds.size(); i++)
        if (present[i]) extents.push_back(LargestExtent(bounds[i]));
    // The upper median, so a few huge items cannot stretch the cells: extents 1, 1, 2 and 50 give
    // 2, and items wider than 16 go aside. It needs at least one present item, which Build checks
    // first.
    auto middle = extents.begin() + static_cast<std::ptrdiff_t>(extents.size() / 2);
    std::nth_element(extents.begin(), middle, extents.end());
    float typical = std::max(*middle, 1e-3f);
    asideExtent = OVERSIZE_FACTOR * typical;
    return typical;
}

// Grows the cell from `startSize` until the grid holds about ITEMS_PER_CELL items per cell.
void SpatialGrid::FitCells(const Aabb& extent, float startSize, size_t itemCount) {
    double target = std::max(1.0, static_cast<double>(itemCount) / ITEMS_PER_CELL);
    double size = startSize;
    double span[3] = {double(extent.max.x) - extent.min.x, double(extent.max.y) - extent.min.y,
                      double(extent.max.z) - extent.min.z};
    // With 100 items the target is 50 cells. Spans of 20, 20 and 2 from size 2 give 100 cells,
    // then 64 at 2.5, then 7 * 7 * 1 = 49 at 3.125, which fits. A flat axis still counts as one
    // cell.
    for (;;) {
        double count = 1;
        for (int a = 0; a < 3; a++) count *= std::clamp(std::ceil(span[a] / size), 1.0, double(MAX_CELLS_PER_AXIS));
        if (count <= target) break;
        size *= 1.25;
    }
    for (int a = 0; a < 3; a++)
        dims[a] = static_cast<int>(std::clamp(std::ceil(span[a] / size), 1.0, double(MAX_CELLS_PER_AXIS)));
    cellSize = static_cast<float>(size);
    inverseCell = static_cast<float>(1.0 / size);
    gridMin = extent.min;
    for (int a = 0; a < 3; a++) lastCell[a] = static_cast<float>(dims[a] - 1);
    Vec3 pad{cellSize * 1e-3f, cellSize * 1e-3f, cellSize * 1e-3f};
    // Both are offsets from gridMin, subtracted in PaddedRange to widen an item by a thousandth of
    // a cell. With cells of 2 from 0, an item from 2.001 to 3.999 gets cells 0 to 2, not just 1.
    paddedMin = gridMin + pad;
    paddedMax = gridMin - pad;
    gridMax = gridMin +
              Vec3{static_cast<float>(dims[0]), static_cast<float>(dims[1]), static_cast<float>(dims[2])} * cellSize;
    gridBox = {gridMin, gridMax};
}

void SpatialGrid::Link(uint32_t item, const Placement& p) {
    // Stored first, because a Repack below reads the placements and must find this item among
    // them.
    placements[item] = p;
    if (p.where == Where::ASIDE) {
        oversized.push_back(item);
        return;
    }
    inCells++;
    bool room = true;
    // Every cell is checked before one is written, so an item is never left in only some of its
    // cells.
    ForCells(p.range, [&](size_t cell) { room &= cells[cell].count < cells[cell + 1].start - cells[cell].start; });
    if (!room || !homes.Add(Home(p.range), item)) {
        Repack();  // places it with all the others
        return;
    }
    ForCells(p.range, [&](size_t cell) { cellItems[cells[cell].start + cells[cell].count++] = item; });
    Spans(p.range);
}

void SpatialGrid::Spans(const CellRange& r) {
    for (int a = 0; a < 3; a++) span[a] = std::max(span[a], static_cast<int16_t>(r.hi[a] - r.lo[a]));
}

void SpatialGrid::Unlink(uint32_t item) {
    Placement& p = placements[item];
    if (p.where == Where::ASIDE) {
        auto it = std::find(oversized.begin(), oversized.end(), item);
        *it = oversized.back();
        oversized.pop_back();
    } else if (p.where == Where::CELLS) {
        inCells--;
        // The old range finds the home cell and the lists, so an item must be unlinked before its
        // placement is overwritten.
        homes.Remove(Home(p.range), item);
        ForCells(p.range, [&](size_t cell) {
            uint32_t* first = cellItems.data() + cells[cell].start;
            // The count drops first, so last is the final held slot. If the item sits there, the
            // search ends on it and the copy changes nothing.
            uint32_t* last = first + --cells[cell].count;
            *std::find(first, last, item) = *last;  // order inside a cell means nothing
        });
    }
    p.where = Where::OUT;
}

// Lays the cells out again with fresh room in each, from the items' placements.
void SpatialGrid::Repack() {
    size_t count = static_cast<size_t>(dims[0]) * dims[1] * dims[2];
    cells.assign(count + 1, {0, 0});
    epoch++;
    crowdBoxes.resize(count);
    crowdStamps.assign(count, 0);
    for (const Placement& p : placements)
        if (p.where == Where::CELLS) ForCells(p.range, [&](size_t cell) { cells[cell].count++; });
    uint32_t start = 0;
    // Turns counts into starts and resets each count to 0, to serve as the fill position below. A
    // cell holding 5 gets 5 + 2 + 2 = 9 slots, an empty one 2.
    for (Cell& cell : cells) {
        uint32_t held = cell.count;
        cell = {start, 0};
        start += held + held / 2 + CELL_SLACK;
    }
    cellItems.assign(start, 0);
    std::vector<uint32_t> home(placements.size(), HomeCells::NONE);
    span[0] = span[1] = span[2] = 0;
    for (uint32_t i = 0; i < placements.size(); i++) {
        if (placements[i].where != Where::CELLS) continue;
        ForCells(placements[i].range, [&](size_t cell) { cellItems[cells[cell].start + cells[cell].count++] = i; });
        home[i] = static_cast<uint32_t>(Home(placements[i].range));
        Spans(placements[i].range);
    }
    homes.Lay(count, cellSize, home);
}

void SpatialGrid::Grow(uint32_t item) {
    // New entries start as OUT with mark 0, which NewMark never returns, so they cannot pass for
    // visited.
    placements.resize(item + 1);
    marks.resize(item + 1, 0);
}

int SpatialGrid::CellIndex(float value, int axis) const {
    return Clamped((value - shapes::Axis(gridMin, axis)) * inverseCell, axis);
}

bool SpatialGrid::RangeOf(const Aabb& box, CellRange& range) const {
    if (cells.empty()) return false;
    for (int a = 0; a < 3; a++) {
        const float lo = shapes::Axis(box.min, a), hi = shapes::Axis(box.max, a);
        // Touching counts as meeting, and the negated form also turns NaN away. On false, range
        // may be partly written.
        if (!(hi >= shapes::Axis(gridMin, a) && lo <= shapes::Axis(gridMax, a))) return false;
        range.lo[a] = static_cast<int16_t>(CellIndex(lo, a));
        range.hi[a] = static_cast<int16_t>(CellIndex(hi, a));
    }
    return true;
}

uint32_t SpatialGrid::NewMark() {
    if (++mark == 0) {  // wrapped: old marks could collide with new ones
        std::fill(marks.begin(), marks.end(), 0);
        mark = 1;
    }
    return mark;
}

}  // namespace engine
