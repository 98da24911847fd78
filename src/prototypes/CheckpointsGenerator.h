// First-draft opponent checkpoints from an ideal line: a probe walks the line one metre at a time
// and drops a recoverable checkpoint every `distanceBetweenPoints` steps, facing along the line.
#pragma once

#include <stdexcept>
#include <string>

#include "opponents/RouteOptions.h"

class BezierCurve;

class CheckpointsGeneratorError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

class CheckpointsGenerator {
public:
    // The walk's steps are bounded by a few times the line's length, so a line the probe cannot
    // advance on (a standing segment) ends the walk with an error instead of hanging.
    static constexpr float kStepsPerMetreBound = 4.0f;

    // Checkpoints numbered 0.. in the returned list. Throws CheckpointsGeneratorError for a spacing
    // of 0 or less and for a line without segments. With `draw`, the walk stays in the debug view
    // for 1000 s.
    static RouteOption Generate(const BezierCurve& curve, int distanceBetweenPoints, bool draw);

    // One line per checkpoint: "x; y; z;nx;ny;nz" (position, then normal; "." decimals in every locale).
    static std::string CsvLines(const RouteOption& checkpoints);
};
