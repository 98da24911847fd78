// The trainer's progress: one line per generation (generation n of N, mean and best fitness, the
// held-out figure when it was computed, elapsed time and an estimate of the time left). On a
// terminal the line is redrawn in place; otherwise (CI, a redirected output) each generation
// gets a plain line of its own.
#pragma once

#include <cstdio>
#include <optional>
#include <string>

#include "engine/ml/trainer/EvolutionStrategies.h"

namespace train {

struct GenerationProgress {
    engine::GenerationReport report;
    int totalGenerations = 0;
    std::optional<double> heldOut;  // only in the generations it was computed
    double elapsed_s = 0.0;
};

// "MainKiMap005Dir0: generation 12/150  mean 0.1234  best 0.4567  held-out 0.3210  elapsed 1m02s  left ~10m30s"
std::string FormatGenerationLine(const std::string& label, const GenerationProgress& progress);
// "1m02s", "45s", "1h05m"
std::string FormatDuration(double seconds);

class TrainingProgress {
public:
    // Redraws one line when `terminal` is set, else writes one line per generation.
    TrainingProgress(std::FILE* out, bool terminal, std::string label)
        : out_(out), terminal_(terminal), label_(std::move(label)) {}
    // A terminal when the stream is one.
    static bool IsTerminal(std::FILE* out);

    void Generation(const GenerationProgress& progress);
    // Ends a redrawn line, so what follows starts on a line of its own.
    void Finish();

private:
    std::FILE* out_;
    bool terminal_;
    std::string label_;
    bool open_ = false;
};

}  // namespace train
