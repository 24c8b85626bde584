#include "engine/physics/SpatialGrid.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float INF = std::numeric_limits<float>::infinity();
constexpr float PARALLEL = 1e-12f;

float Get(Vec3 v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }

float LargestExtent(const Aabb& b) { return std::max({b.max.x - b.min.x, b.max.y - b.min.y, b.max.z - b.min.z}); }

Aabb Union(const Aabb& a, const Aabb& b) {
    return {{std::min(a.min.x, b.min.x), std::min(a.min.y, b.min.y), std::min(a.min.z, b.min.z)},
            {std::max(a.max.x, b.max.x), std::max(a.max.y, b.max.y), std::max(a.max.z, b.max.z)}};
}

}  // namespace

float SpatialGrid::RayWalk::CellExit() const { return std::min({next[0], next[1], next[2]}); }

void SpatialGrid::Build(const std::vector<Aabb>& bounds) {
    dims[0] = dims[1] = dims[2] = 0;
    cellStart.clear();
    cellItems.clear();
    oversized.clear();
    marks.assign(bounds.size(), 0);
    mark = 0;
    if (bounds.empty()) return;
    std::vector<uint8_t> regular;
    float typical = ChooseCellSize(bounds, regular);
    bool any = false;
    Aabb extent{};
    for (size_t i = 0; i < bounds.size(); i++) {
        if (!regular[i]) {
            oversized.push_back(static_cast<uint32_t>(i));
            continue;
        }
        extent = any ? Union(extent, bounds[i]) : bounds[i];
        any = true;
    }
    if (!any) return;
    FitCells(extent, typical, bounds.size() - oversized.size());
    Fill(bounds, regular);
}

// A cell about as wide as a typical item; items far wider are marked as not regular.
float SpatialGrid::ChooseCellSize(const std::vector<Aabb>& bounds, std::vector<uint8_t>& regular) const {
    std::vector<float> extents(bounds.size());
    for (size_t i = 0; i < bounds.size(); i++) extents[i] = LargestExtent(bounds[i]);
    std::vector<float> sorted = extents;
    auto middle = sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 2);
    std::nth_element(sorted.begin(), middle, sorted.end());
    float typical = std::max(*middle, 1e-3f);
    regular.resize(bounds.size());
    for (size_t i = 0; i < bounds.size(); i++) regular[i] = extents[i] <= OVERSIZE_FACTOR * typical;
    return typical;
}

// Grows the cell from `startSize` until the grid holds about ITEMS_PER_CELL items per cell.
void SpatialGrid::FitCells(const Aabb& extent, float startSize, size_t itemCount) {
    double target = std::max(1.0, static_cast<double>(itemCount) / ITEMS_PER_CELL);
    double size = startSize;
    double span[3] = {double(extent.max.x) - extent.min.x, double(extent.max.y) - extent.min.y,
                      double(extent.max.z) - extent.min.z};
    for (;;) {
        double cells = 1;
        for (int a = 0; a < 3; a++) cells *= std::clamp(std::ceil(span[a] / size), 1.0, double(MAX_CELLS_PER_AXIS));
        if (cells <= target) break;
        size *= 1.25;
    }
    for (int a = 0; a < 3; a++)
        dims[a] = static_cast<int>(std::clamp(std::ceil(span[a] / size), 1.0, double(MAX_CELLS_PER_AXIS)));
    cellSize = static_cast<float>(size);
    inverseCell = static_cast<float>(1.0 / size);
    gridMin = extent.min;
}

// Counting sort of the regular items into their cells.
void SpatialGrid::Fill(const std::vector<Aabb>& bounds, const std::vector<uint8_t>& regular) {
    size_t cells = static_cast<size_t>(dims[0]) * dims[1] * dims[2];
    cellStart.assign(cells + 1, 0);
    // A little slack so a ray grazing a cell corner still meets the item there.
    float pad = cellSize * 1e-3f;
    std::vector<CellRange> ranges(bounds.size());
    for (size_t i = 0; i < bounds.size(); i++) {
        if (!regular[i]) continue;
        Vec3 p{pad, pad, pad};
        RangeOf({bounds[i].min - p, bounds[i].max + p}, ranges[i]);
        const CellRange& r = ranges[i];
        for (int z = r.lo[2]; z <= r.hi[2]; z++)
            for (int y = r.lo[1]; y <= r.hi[1]; y++)
                for (int x = r.lo[0]; x <= r.hi[0]; x++) cellStart[Linear(x, y, z) + 1]++;
    }
    for (size_t c = 0; c < cells; c++) cellStart[c + 1] += cellStart[c];
    cellItems.resize(cellStart[cells]);
    std::vector<uint32_t> cursor(cellStart.begin(), cellStart.end() - 1);
    for (size_t i = 0; i < bounds.size(); i++) {
        if (!regular[i]) continue;
        const CellRange& r = ranges[i];
        for (int z = r.lo[2]; z <= r.hi[2]; z++)
            for (int y = r.lo[1]; y <= r.hi[1]; y++)
                for (int x = r.lo[0]; x <= r.hi[0]; x++)
                    cellItems[cursor[Linear(x, y, z)]++] = static_cast<uint32_t>(i);
    }
}

int SpatialGrid::CellIndex(float value, int axis) const {
    float f = (value - Get(gridMin, axis)) * inverseCell;
    if (!(f > 0)) return 0;  // also catches NaN
    if (f >= static_cast<float>(dims[axis] - 1)) return dims[axis] - 1;
    return static_cast<int>(f);  // truncation is floor here, without a call into libm
}

bool SpatialGrid::RangeOf(const Aabb& box, CellRange& range) const {
    if (cellStart.empty()) return false;
    for (int a = 0; a < 3; a++) {
        float lo = Get(gridMin, a), hi = lo + cellSize * static_cast<float>(dims[a]);
        if (!(Get(box.max, a) >= lo && Get(box.min, a) <= hi)) return false;
        range.lo[a] = CellIndex(Get(box.min, a), a);
        range.hi[a] = CellIndex(Get(box.max, a), a);
    }
    return true;
}

bool SpatialGrid::StartRay(Vec3 origin, Vec3 direction, float maxDistance, RayWalk& walk) const {
    if (cellStart.empty()) return false;
    float t0 = 0, t1 = maxDistance;
    for (int a = 0; a < 3; a++) {
        float o = Get(origin, a), d = Get(direction, a);
        float lo = Get(gridMin, a), hi = lo + cellSize * static_cast<float>(dims[a]);
        if (std::fabs(d) < PARALLEL) {
            if (o < lo || o > hi) return false;
            continue;
        }
        float enter = (lo - o) / d, exit = (hi - o) / d;
        if (enter > exit) std::swap(enter, exit);
        t0 = std::max(t0, enter);
        t1 = std::min(t1, exit);
    }
    if (!(t0 <= t1)) return false;
    Vec3 start = origin + direction * t0;
    for (int a = 0; a < 3; a++) {
        float o = Get(origin, a), d = Get(direction, a);
        int cell = CellIndex(Get(start, a), a);
        walk.cell[a] = cell;
        if (std::fabs(d) < PARALLEL) {
            walk.step[a] = 0;
            walk.next[a] = walk.delta[a] = INF;
            continue;
        }
        walk.step[a] = d > 0 ? 1 : -1;
        float boundary = Get(gridMin, a) + cellSize * static_cast<float>(d > 0 ? cell + 1 : cell);
        walk.next[a] = (boundary - o) / d;
        walk.delta[a] = cellSize / std::fabs(d);
    }
    walk.end = t1;
    return true;
}

bool SpatialGrid::Advance(RayWalk& walk) const {
    int axis = 0;
    if (walk.next[1] < walk.next[axis]) axis = 1;
    if (walk.next[2] < walk.next[axis]) axis = 2;
    if (walk.next[axis] > walk.end) return false;
    walk.cell[axis] += walk.step[axis];
    if (walk.cell[axis] < 0 || walk.cell[axis] >= dims[axis]) return false;
    walk.next[axis] += walk.delta[axis];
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
