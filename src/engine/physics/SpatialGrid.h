#pragma once
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/physics/WorldShape.h"

namespace engine {

// A dense uniform grid over item bounds, rebuilt whole in O(n) whenever the items
// move (colliders move every frame, so nothing is updated in place). Items much
// larger than a cell are kept aside and visited by every query, so one ground
// plane cannot spread over thousands of cells.
class SpatialGrid {
public:
    // Replaces the contents; item i has the bounds bounds[i].
    void Build(const std::vector<Aabb>& bounds);

    // Calls visit(i) once for every item whose cells meet `box`: a superset of
    // the items whose bounds overlap it.
    template <class Visit>
    void VisitBox(const Aabb& box, Visit&& visit);

    // Walks the cells along the ray (unit direction) in order, calling visit(i) once
    // per item met. visit returns the nearest hit distance found so far; the walk
    // stops as soon as that is no farther than the end of the current cell.
    template <class Visit>
    void VisitRay(Vec3 origin, Vec3 direction, float maxDistance, Visit&& visit);

    float CellSize() const { return cellSize; }
    size_t CellCount() const { return cellStart.empty() ? 0 : cellStart.size() - 1; }
    size_t OversizedCount() const { return oversized.size(); }

    static constexpr int ITEMS_PER_CELL = 2;      // aimed-for density: few tests per cell, few empty cells
    static constexpr float OVERSIZE_FACTOR = 8;   // items wider than this many typical items sit aside
    static constexpr int MAX_CELLS_PER_AXIS = 1024;

private:
    struct CellRange {
        int lo[3];
        int hi[3];
    };
    struct RayWalk {
        int cell[3];
        int step[3];
        float next[3];   // ray distance to the next cell boundary on each axis
        float delta[3];  // ray distance across one cell on each axis
        float end;
        float CellExit() const;
    };

    float ChooseCellSize(const std::vector<Aabb>& bounds, std::vector<uint8_t>& regular) const;
    void FitCells(const Aabb& extent, float startSize, size_t itemCount);
    void Fill(const std::vector<Aabb>& bounds, const std::vector<uint8_t>& regular);
    int CellIndex(float value, int axis) const;
    bool RangeOf(const Aabb& box, CellRange& range) const;
    bool StartRay(Vec3 origin, Vec3 direction, float maxDistance, RayWalk& walk) const;
    bool Advance(RayWalk& walk) const;
    size_t Linear(int x, int y, int z) const {
        return static_cast<size_t>(x) + dims[0] * (y + static_cast<size_t>(dims[1]) * z);
    }
    uint32_t NewMark();

    Vec3 gridMin;
    float cellSize = 1;
    float inverseCell = 1;
    int dims[3] = {0, 0, 0};
    std::vector<uint32_t> cellStart;  // per cell, the first of its entries in cellItems (one extra at the end)
    std::vector<uint32_t> cellItems;
    std::vector<uint32_t> oversized;
    std::vector<uint32_t> marks;  // per item, the last query that visited it
    uint32_t mark = 0;
};

template <class Visit>
void SpatialGrid::VisitBox(const Aabb& box, Visit&& visit) {
    uint32_t m = NewMark();
    for (uint32_t item : oversized) visit(item);
    CellRange r;
    if (!RangeOf(box, r)) return;
    for (int z = r.lo[2]; z <= r.hi[2]; z++)
        for (int y = r.lo[1]; y <= r.hi[1]; y++)
            for (size_t cell = Linear(r.lo[0], y, z), last = Linear(r.hi[0], y, z); cell <= last; cell++)
                for (uint32_t k = cellStart[cell]; k < cellStart[cell + 1]; k++) {
                    uint32_t item = cellItems[k];
                    if (marks[item] == m) continue;
                    marks[item] = m;
                    visit(item);
                }
}

template <class Visit>
void SpatialGrid::VisitRay(Vec3 origin, Vec3 direction, float maxDistance, Visit&& visit) {
    uint32_t m = NewMark();
    float best = std::numeric_limits<float>::infinity();
    for (uint32_t item : oversized) best = visit(item);
    RayWalk walk;
    if (!StartRay(origin, direction, best < maxDistance ? best : maxDistance, walk)) return;
    do {
        size_t cell = Linear(walk.cell[0], walk.cell[1], walk.cell[2]);
        for (uint32_t k = cellStart[cell]; k < cellStart[cell + 1]; k++) {
            uint32_t item = cellItems[k];
            if (marks[item] == m) continue;
            marks[item] = m;
            best = visit(item);
        }
        // Items not met yet lie wholly in later cells, so nothing nearer can follow.
    } while (best > walk.CellExit() && Advance(walk));
}

}  // namespace engine
