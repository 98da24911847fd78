/*
 * Formats a generation's figures as one line and writes it to the stream. On a terminal, open_
 * records that the cursor still stands at the end of a redrawn line, so Finish must be called
 * before anything else is printed there.
 */
#include "train/TrainingProgress.h"

#include <unistd.h>

#include <cmath>

#include <fmt/format.h>

namespace train {

std::string FormatDuration(double seconds) {
    // Rounds before splitting into units, so 59.6 becomes 60 and prints "1m00s", never "60s".
    // Negative input counts as 0.
    const auto total = static_cast<long long>(std::llround(std::max(0.0, seconds)));
    if (total >= 3600) return fmt::format("{}h{:02}m", total / 3600, (total % 3600) / 60);
    if (total >= 60) return fmt::format("{}m{:02}s", total / 60, total % 60);
    return fmt::format("{}s", total);
}

std::string FormatGenerationLine(const std::string& label, const GenerationProgress& p) {
    const int done = p.report.generation;
    std::string line = fmt::format("{}: generation {}/{}  mean {:.4f}  best {:.4f}", label, done, p.totalGenerations,
                                   p.report.meanReward, p.report.bestReward);
    if (p.heldOut) line += fmt::format("  held-out {:.4f}", *p.heldOut);
    line += "  elapsed " + FormatDuration(p.elapsed_s);
    // Assumes the remaining generations take the average time so far: 60 s for 12 of 150 leaves 60
    // / 12 * 138 = 690 s, "11m30s".
    if (done > 0 && p.totalGenerations >= done)
        line += "  left ~" + FormatDuration(p.elapsed_s / done * (p.totalGenerations - done));
    return line;
}

bool TrainingProgress::IsTerminal(std::FILE* out) { return out && ::isatty(::fileno(out)) == 1; }

void TrainingProgress::Generation(const GenerationProgress& progress) {
    const std::string line = FormatGenerationLine(label_, progress);
    if (terminal_) {
        // Back to the line's start, the new text, then clear what a longer line left behind.
        std::fprintf(out_, "\r%s\x1b[K", line.c_str());
        open_ = true;
        // A held-out figure stays visible: the line is kept and the next one starts below it.
        if (progress.heldOut) {
            std::fputc('\n', out_);
            open_ = false;
        }
    } else {
        std::fprintf(out_, "%s\n", line.c_str());
    }
    std::fflush(out_);
}

// Does nothing visible when no line is open, so it may be called repeatedly.
void TrainingProgress::Finish() {
    if (open_) std::fputc('\n', out_);
    open_ = false;
    std::fflush(out_);
}

}  // namespace train
