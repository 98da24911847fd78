/*
 * Orders race positions and moves them along a closed line, carrying overflow from the position
 * within a segment into segments and from segments into laps.
 */
#include "core/RaceProgress.h"

#include <cmath>

#include "core/BezierCurve.h"

// A negative result means A is ahead, so an ascending sort puts the leader first. Lap outweighs
// segment, and segment outweighs the position within it.
int RaceProgress::Comparer::Compare(const RaceProgress& A, const RaceProgress& B) {
    if (A.lap != B.lap) return A.lap > B.lap ? -1 : 1;
    if (A.segment != B.segment) return A.segment > B.segment ? -1 : 1;
    if (A.interpolationValueAtSegment != B.interpolationValueAtSegment) {
        return A.interpolationValueAtSegment > B.interpolationValueAtSegment ? -1 : 1;
    }
    return 0;
}

void RaceProgress::Add(int32_t laps, int32_t segments, float interpolation, const BezierCurve& curve) {
    float t = interpolationValueAtSegment + interpolation;
    int64_t seg = segment;
    if (std::isfinite(t)) {
        // A parameter of exactly 1 stays on its segment, as the line's end point.
        if (t > 1.0f) {
            // For example, 0.75 plus 0.5 gives 1.25, which becomes 0.25 one segment further on.
            const float whole = std::ceil(t - 1.0f);
            t -= whole;
            seg += static_cast<int64_t>(whole);
        } else if (t < 0.0f) {
            const float whole = std::ceil(-t);
            t += whole;
            seg -= static_cast<int64_t>(whole);
        }
        interpolationValueAtSegment = t;
    }

    seg += segments;
    int64_t lapsNow = static_cast<int64_t>(lap) + laps;
    const int64_t count = curve.GetSplineCount();
    if (count > 0) {
        // Integer division rounds towards zero, so negative segments need the correction below:
        // with 20 segments, -1 becomes segment 19 of the lap before.
        int64_t carry = seg / count;
        seg %= count;
        if (seg < 0) {
            seg += count;
            --carry;
        }
        lapsNow += carry;
    }
    segment = static_cast<int32_t>(seg);
    lap = static_cast<int32_t>(lapsNow);
}
