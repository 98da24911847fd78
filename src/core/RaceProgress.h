// How far a participant has come: (lap, ideal-line segment, parameter on it). Ranking sorts these,
// the homing rocket moves them along the line.
#pragma once

#include <cstdint>

class BezierCurve;
class RaceParticipant;

class RaceProgress {
public:
    RaceProgress(RaceParticipant* participant, int32_t lap, int32_t segment, float interpolationValueAtSegment)
        : participant(participant), lap(lap), segment(segment), interpolationValueAtSegment(interpolationValueAtSegment) {}

    // Leader first: higher lap, then higher segment, then higher parameter.
    struct Comparer {
        // -1 when A comes before B, 1 when after, 0 when they are level. Level progresses must
        // compare equal both ways, or sorting is undefined; a stable sort then keeps table order.
        static int Compare(const RaceProgress& A, const RaceProgress& B);
        bool operator()(const RaceProgress& A, const RaceProgress& B) const { return Compare(A, B) < 0; }
    };

    // Moves the progress by whole laps, segments and a parameter step, carrying over the
    // segment count of `curve` (any number of times, either way).
    void Add(int32_t laps, int32_t segments, float interpolation, const BezierCurve& curve);

    RaceParticipant* participant;
    int32_t lap;
    int32_t segment;
    float interpolationValueAtSegment;
};
