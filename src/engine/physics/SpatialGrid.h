#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "engine/physics/HomeCells.h"
#include "engine/physics/RayBoxTest.h"
#include "engine/physics/WorldShape.h"

namespace engine {

// A dense uniform grid over item bounds. Build fixes the cells from the items of
// the moment; after that items are placed, moved and removed one at a time, and an
// item only changes cells when its bounds cross a cell boundary. Items much larger
// than a cell are kept aside and visited by every query, so one ground plane cannot
// spread over thousands of cells. A crowded cell keeps the box around its items'
// bounds, worked out when a query first needs it after anything moved: a ray
// passing beside the crowd then settles the cell at once. Sphere queries read the
// items once each, from their home cells (HomeCells).
class SpatialGrid {
public:
    using Probe = HomeCells::Probe;
    // Replaces the contents with the items i where present[i], of bounds bounds[i].
    // The grid keeps reading the arrays (for the boxes of crowded cells and the
    // records of home cells): the caller keeps them alive and writes an item's
    // values there before placing it.
    void Build(const std::vector<Aabb>& bounds, const std::vector<uint8_t>& present, const std::vector<Probe>& probes,
               const std::vector<uint8_t>& triggers, const std::vector<WorldShape>& shapes);
    // Puts `item` where `bounds` lie, moving it if it was in. False when the bounds
    // leave the grid (the item is then out of it): the grid wants a Build.
    bool Place(uint32_t item, const Aabb& bounds);
    void Remove(uint32_t item);
    // The cells no longer suit the items: far more or far fewer than they were chosen for.
    bool Outgrown() const;

    // Calls visit(i) once for every item whose cells meet `box`: a superset of
    // the items whose bounds overlap it.
    template <class Visit>
    void VisitBox(const Aabb& box, Visit&& visit);

    // The items of a sphere query whose bounds may meet `box`, the box around the
    // sphere: part(i) for each item kept aside, and HomeCells::Visit's add(i) and
    // exact(i) for those in cells (see there for mayPack, accepts, wanted and reachSq).
    template <class Accepts, class Wanted, class Part, class Add, class Exact>
    void VisitSphere(Vec3 center, float radius, float reachSq, const Aabb& box, bool mayPack, Accepts&& accepts,
                     Wanted&& wanted, Part&& part, Add&& add, Exact&& exact);

    // Walks the cells along the ray of `boxes` (`direction`, its unit direction) in
    // order, items aside first (only those wanted(i)), calling visit(i) once per item
    // met whose bounds b pass reaches(b, best), best being the nearest hit distance
    // found so far, which visit returns. reaches must not let through for a nearer
    // best what it ruled out for a farther one, nor anything boxes.Reaches rules out
    // (the cells' crowd boxes are tried with boxes.MayReach).
    // The walk stops as soon as best is no farther than the end of the current cell.
    template <class Wanted, class Reaches, class Visit>
    void VisitRay(const RayBoxTest& boxes, Vec3 direction, float maxDistance, Wanted&& wanted, Reaches&& reaches,
                  Visit&& visit);

    float CellSize() const { return cellSize; }
    size_t CellCount() const { return cells.empty() ? 0 : cells.size() - 1; }
    size_t OversizedCount() const { return oversized.size(); }

    static constexpr int ITEMS_PER_CELL = 2;     // aimed-for density: few tests per cell, few empty cells
    static constexpr float OVERSIZE_FACTOR = 8;  // items wider than this many typical items sit aside
    static constexpr int MAX_CELLS_PER_AXIS = 1024;
    static constexpr uint32_t CELL_SLACK = 2;  // spare room per cell, so moves rarely repack
    static constexpr float EDGE_ROOM = 0.03f;  // beyond the items, per side, as a share of their span
    static constexpr uint32_t CROWDED = 3;     // items from which a ray tries the cell's box first

private:
    struct CellRange {
        int16_t lo[3];
        int16_t hi[3];
        // By the bytes, without a branch per bound: every snapshot asks it for every collider.
        friend bool operator==(const CellRange& a, const CellRange& b) { return std::memcmp(&a, &b, sizeof a) == 0; }
    };
    enum class Where : uint8_t { OUT, CELLS, ASIDE };
    struct alignas(16) Placement {  // a power of two in size, for cheap indexing
        Where where = Where::OUT;
        CellRange range{};
    };
    struct Cell {
        uint32_t start;  // first slot in cellItems; the next cell's start ends its room
        uint32_t count;
    };
    struct RayWalk {
        // Four lanes, for SSE stores; the fourth is unused.
        int cell[4];
        int step[4];
        float next[4];             // ray distance to the next cell boundary on each axis
        float delta[4];            // ray distance across one cell on each axis
        std::ptrdiff_t stride[3];  // a step's move in the cells' order, on each axis
        size_t index;              // of the current cell
        float end;
        float CellExit() const;
    };

    float ChooseCellSize(const std::vector<Aabb>& bounds, const std::vector<uint8_t>& present);
    void FitCells(const Aabb& extent, float startSize, size_t itemCount);
    bool Move(uint32_t item, const Aabb& bounds);
    bool Aside(const Aabb& bounds) const;
    bool Inside(const Aabb& bounds) const;
    CellRange PaddedRange(const Aabb& bounds) const;
    void Link(uint32_t item, const Placement& p);
    void Unlink(uint32_t item);
    bool AddToCell(size_t cell, uint32_t item);
    void Repack();
    int CellIndex(float value, int axis) const;
    int16_t Clamped(float cells, int axis) const;
    bool RangeOf(const Aabb& box, CellRange& range) const;
    bool StartRay(const RayBoxTest& boxes, Vec3 direction, float maxDistance, RayWalk& walk) const;
    bool Advance(RayWalk& walk) const;
    size_t Linear(int x, int y, int z) const {
        return static_cast<size_t>(x) + dims[0] * (y + static_cast<size_t>(dims[1]) * z);
    }
    template <class F>
    void ForCells(const CellRange& r, F&& f) const;
    void Grow(uint32_t item);
    uint32_t NewMark();
    const Aabb& CrowdBox(size_t cell);
    size_t Home(const CellRange& r) const { return Linear(r.lo[0], r.lo[1], r.lo[2]); }
    void Spans(const CellRange& r);

    Vec3 gridMin;
    Vec3 gridMax;
    Aabb gridBox;    // the two above, as rays load them: a box built on the spot would be read before it is written out
    Vec3 paddedMin;  // gridMin moved by the slack of PaddedRange, one way and the other
    Vec3 paddedMax;
    float cellSize = 1;
    float inverseCell = 1;
    float asideExtent = std::numeric_limits<float>::infinity();
    int dims[3] = {0, 0, 0};
    float lastCell[3] = {0, 0, 0};  // dims - 1
    size_t builtFor = 0;            // items in cells when the cells were chosen
    size_t inCells = 0;
    std::vector<Cell> cells;  // one extra at the end, whose start closes the last room
    std::vector<uint32_t> cellItems;
    std::vector<uint32_t> oversized;
    std::vector<Placement> placements;  // per item
    std::vector<uint32_t> marks;        // per item, the last query that visited it
    uint32_t mark = 0;
    const std::vector<Aabb>* itemBounds = nullptr;  // the caller's, by item
    // Per cell: the box around its items' bounds, valid while its stamp equals `epoch`,
    // which moves with every change of any item (64 bits: it never wraps).
    std::vector<Aabb> crowdBoxes;
    std::vector<uint64_t> crowdStamps;
    uint64_t epoch = 1;
    HomeCells homes;
    // The most cells past its home cell any item in cells reaches, per axis, since the
    // last repack: a sphere query looks that far back for homes.
    int16_t span[3] = {0, 0, 0};
};

// Inline below: every snapshot places every collider, and most stay in their cells.

// Every step of a ray's walk: inline, or the call costs more than the step.
[[gnu::always_inline]] inline float SpatialGrid::RayWalk::CellExit() const {
    return std::min(next[0], std::min(next[1], next[2]));
}

// The axis is picked, and every axis updated, by compares and selects rather than a
// branch per axis: which boundary comes next is a coin toss.
[[gnu::always_inline]] inline bool SpatialGrid::Advance(RayWalk& walk) const {
    const float n0 = walk.next[0], n1 = walk.next[1], n2 = walk.next[2];
    const bool y = n1 < n0;
    const float nearXY = y ? n1 : n0;
    const bool z = n2 < nearXY;
    if ((z ? n2 : nearXY) > walk.end) return false;
    const bool x = !(y | z), yOnly = y & !z;
    walk.next[0] = n0 + (x ? walk.delta[0] : 0.0f);
    walk.next[1] = n1 + (yOnly ? walk.delta[1] : 0.0f);
    walk.next[2] = n2 + (z ? walk.delta[2] : 0.0f);
    walk.cell[0] += walk.step[0] & -static_cast<int>(x);
    walk.cell[1] += walk.step[1] & -static_cast<int>(yOnly);
    walk.cell[2] += walk.step[2] & -static_cast<int>(z);
    walk.index +=
        static_cast<size_t>((walk.stride[0] & -std::ptrdiff_t{x}) | (walk.stride[1] & -std::ptrdiff_t{yOnly}) |
                            (walk.stride[2] & -std::ptrdiff_t{z}));
    return (static_cast<unsigned>(walk.cell[0]) < static_cast<unsigned>(dims[0])) &
           (static_cast<unsigned>(walk.cell[1]) < static_cast<unsigned>(dims[1])) &
           (static_cast<unsigned>(walk.cell[2]) < static_cast<unsigned>(dims[2]));
}

// Once per ray, and as dear as a few cells' steps: inline, on the ray's own box test.
[[gnu::always_inline]] inline bool SpatialGrid::StartRay(const RayBoxTest& boxes, Vec3 direction, float maxDistance,
                                                         RayWalk& walk) const {
    if (cells.empty()) return false;
    float enter, exit;
    if (!boxes.Span(gridBox, enter, exit)) return false;
    const float t0 = std::max(0.0f, enter), t1 = std::min(maxDistance, exit);
    if (!(t0 <= t1)) return false;
#if defined(__SSE2__)
    const __m128 d = _mm_setr_ps(direction.x, direction.y, direction.z, 0);
    const __m128 lo = _mm_setr_ps(gridMin.x, gridMin.y, gridMin.z, 0);
    const __m128 size = _mm_set1_ps(cellSize);
    const __m128 at = _mm_mul_ps(_mm_sub_ps(_mm_add_ps(boxes.Origin(), _mm_mul_ps(d, _mm_set1_ps(t0))), lo),
                                 _mm_set1_ps(inverseCell));
    // As Clamped: NaN and below zero to the first cell, beyond the last to the last.
    const __m128i cell = _mm_cvttps_epi32(
        _mm_min_ps(_mm_max_ps(at, _mm_setzero_ps()), _mm_setr_ps(lastCell[0], lastCell[1], lastCell[2], 0)));
    const __m128 flat = boxes.Flat();
    const __m128i up = _mm_castps_si128(_mm_cmpgt_ps(d, _mm_setzero_ps()));  // all bits set where going up
    const __m128i moving = _mm_castps_si128(_mm_xor_ps(flat, _mm_castsi128_ps(_mm_set1_epi32(-1))));
    // up: 1, down: -1, parallel: 0
    const __m128i step = _mm_and_si128(moving, _mm_or_si128(_mm_set1_epi32(1), _mm_xor_si128(up, _mm_set1_epi32(-1))));
    const __m128 boundary =
        _mm_add_ps(lo, _mm_mul_ps(size, _mm_cvtepi32_ps(_mm_sub_epi32(cell, up))));  // cell + 1 going up
    const __m128 inf = _mm_set1_ps(std::numeric_limits<float>::infinity());
    const __m128 inverse = boxes.Inverse();
    const __m128 next = _mm_mul_ps(_mm_sub_ps(boundary, boxes.Origin()), inverse);
    const __m128 absInverse = _mm_andnot_ps(_mm_set1_ps(-0.0f), inverse);
    const __m128 delta = _mm_mul_ps(size, absInverse);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(walk.cell), cell);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(walk.step), step);
    _mm_storeu_ps(walk.next, _mm_or_ps(_mm_and_ps(flat, inf), _mm_andnot_ps(flat, next)));
    _mm_storeu_ps(walk.delta, _mm_or_ps(_mm_and_ps(flat, inf), _mm_andnot_ps(flat, delta)));
#else
    const float origin[3] = {boxes.Slab().origin.x, boxes.Slab().origin.y, boxes.Slab().origin.z};
    const float inverse[3] = {boxes.Slab().inverse.x, boxes.Slab().inverse.y, boxes.Slab().inverse.z};
    const float d[3] = {direction.x, direction.y, direction.z};
    const float lo[3] = {gridMin.x, gridMin.y, gridMin.z};
    for (int a = 0; a < 3; a++) {
        const int cell = Clamped((origin[a] + d[a] * t0 - lo[a]) * inverseCell, a);
        walk.cell[a] = cell;
        if (boxes.Slab().parallel[a]) {
            walk.step[a] = 0;
            walk.next[a] = walk.delta[a] = std::numeric_limits<float>::infinity();
            continue;
        }
        const bool up = d[a] > 0;
        walk.step[a] = up ? 1 : -1;
        float boundary = lo[a] + cellSize * static_cast<float>(up ? cell + 1 : cell);
        walk.next[a] = (boundary - origin[a]) * inverse[a];
        walk.delta[a] = cellSize * std::fabs(inverse[a]);
    }
#endif
    walk.stride[0] = walk.step[0];
    walk.stride[1] = static_cast<std::ptrdiff_t>(walk.step[1]) * dims[0];
    walk.stride[2] = static_cast<std::ptrdiff_t>(walk.step[2]) * dims[0] * dims[1];
    walk.index = Linear(walk.cell[0], walk.cell[1], walk.cell[2]);
    walk.end = t1;
    return true;
}

// Whether an item goes aside is settled when it changes cells: it only decides speed.
[[gnu::always_inline]] inline bool SpatialGrid::Place(uint32_t item, const Aabb& bounds) {
    epoch++;  // its bounds may have changed within its cells
    if (item < placements.size() && placements[item].where == Where::CELLS && Inside(bounds) &&
        placements[item].range == PaddedRange(bounds))
        return true;
    return Move(item, bounds);
}

inline bool SpatialGrid::Aside(const Aabb& b) const {
    return (b.max.x - b.min.x > asideExtent) | (b.max.y - b.min.y > asideExtent) | (b.max.z - b.min.z > asideExtent);
}

inline bool SpatialGrid::Inside(const Aabb& b) const {
    return !cells.empty() && (b.min.x >= gridMin.x) & (b.min.y >= gridMin.y) & (b.min.z >= gridMin.z) &
                                 (b.max.x <= gridMax.x) & (b.max.y <= gridMax.y) & (b.max.z <= gridMax.z);
}

// A little slack so a ray grazing a cell corner still meets the item there.
inline SpatialGrid::CellRange SpatialGrid::PaddedRange(const Aabb& b) const {
    Vec3 lo = (b.min - paddedMin) * inverseCell, hi = (b.max - paddedMax) * inverseCell;
    return {{Clamped(lo.x, 0), Clamped(lo.y, 1), Clamped(lo.z, 2)},
            {Clamped(hi.x, 0), Clamped(hi.y, 1), Clamped(hi.z, 2)}};
}

// A position in cells to the cell it falls in, without branches.
inline int16_t SpatialGrid::Clamped(float cells, int axis) const {
    float inside = cells > 0 ? cells : 0;                           // also catches NaN
    return static_cast<int16_t>(std::min(inside, lastCell[axis]));  // truncation is floor here
}

template <class F>
void SpatialGrid::ForCells(const CellRange& r, F&& f) const {
    for (int z = r.lo[2]; z <= r.hi[2]; z++)
        for (int y = r.lo[1]; y <= r.hi[1]; y++)
            for (size_t cell = Linear(r.lo[0], y, z), last = Linear(r.hi[0], y, z); cell <= last; cell++) f(cell);
}

template <class Visit>
void SpatialGrid::VisitBox(const Aabb& box, Visit&& visit) {
    uint32_t m = NewMark();
    for (uint32_t item : oversized) visit(item);
    CellRange r;
    if (!RangeOf(box, r)) return;
    ForCells(r, [&](size_t cell) {
        const uint32_t* k = cellItems.data() + cells[cell].start;
        for (const uint32_t* end = k + cells[cell].count; k < end; k++) {
            uint32_t item = *k;
            if (marks[item] == m) continue;
            marks[item] = m;
            visit(item);
        }
    });
}

template <class Accepts, class Wanted, class Part, class Add, class Exact>
void SpatialGrid::VisitSphere(Vec3 center, float radius, float reachSq, const Aabb& box, bool mayPack,
                              Accepts&& accepts, Wanted&& wanted, Part&& part, Add&& add, Exact&& exact) {
    for (uint32_t item : oversized) part(item);
    CellRange r;
    if (!RangeOf(box, r)) return;
    // An item whose bounds meet the box has a cell in r, and its home is at most span cells before that.
    for (int a = 0; a < 3; a++) r.lo[a] = static_cast<int16_t>(std::max(0, r.lo[a] - span[a]));
    // A cell holding nothing in its lists is home to nothing: its small entry settles it.
    ForCells(r, [&](size_t cell) {
        if (cells[cell].count != 0)
            homes.Visit(cell, epoch, box, center, radius, reachSq, mayPack, accepts, wanted, add, exact);
    });
}

template <class Wanted, class Reaches, class Visit>
void SpatialGrid::VisitRay(const RayBoxTest& boxes, Vec3 direction, float maxDistance, Wanted&& wanted,
                           Reaches&& reaches, Visit&& visit) {
    uint32_t m = NewMark();
    float best = std::numeric_limits<float>::infinity();
    // Items aside (a ground plane, a trigger zone across the road) lie in nearly every
    // ray's way: the filter first, so a ray that passes triggers skips their bounds.
    for (uint32_t item : oversized)
        if (wanted(item) && reaches((*itemBounds)[item], best)) best = visit(item);
    RayWalk walk;
    if (!StartRay(boxes, direction, best < maxDistance ? best : maxDistance, walk)) return;
    do {
        const size_t index = walk.index;
        const Cell& cell = cells[index];
        if (cell.count >= CROWDED && !boxes.MayReach(CrowdBox(index), best)) continue;
        const uint32_t* k = cellItems.data() + cell.start;
        for (const uint32_t* end = k + cell.count; k < end; k++) {
            const uint32_t item = *k;
            if (marks[item] == m) continue;
            // Ruled out now, it stays ruled out in its later cells: best only shrinks.
            marks[item] = m;
            if (reaches((*itemBounds)[item], best)) best = visit(item);
        }
        // Items not met yet lie wholly in later cells, so nothing nearer can follow.
    } while (best > walk.CellExit() && Advance(walk));
}

}  // namespace engine
