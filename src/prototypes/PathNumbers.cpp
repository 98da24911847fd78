/*
 * Turns a recorded pose into one line of text and back; the parser walks the line field by field
 * and gives up at the first one that does not fit, so a caller never gets a half-filled pose.
 */
#include "prototypes/PathNumbers.h"

#include <charconv>
#include <cmath>

#include "core/InvariantFloat.h"

namespace {
void appendFloat(std::string& out, float value) {
    char buffer[32];
    // The shortest text of a float fits in 32 characters, so the error code needs no test.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}
}  // namespace

std::string formatPathLine(const PathPose& pose) {
    std::string line;
    const float values[6] = {pose.eulerDegrees.x, pose.eulerDegrees.y, pose.eulerDegrees.z,
                             pose.position.x,     pose.position.y,     pose.position.z};
    for (int i = 0; i < 6; ++i) {
        if (i > 0) line += ';';
        appendFloat(line, values[i]);
    }
    return line;
}

std::optional<PathPose> parsePathLine(std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    float values[6];
    for (int i = 0; i < 6; ++i) {
        const size_t end = line.find(';');
        // The first five fields need a ';' after them and the sixth must have none, so "1;2;3;4;5"
        // and "1;2;3;4;5;6;" both fail.
        if ((i < 5) == (end == std::string_view::npos)) return std::nullopt;
        const auto value = parseInvariantFloat(line.substr(0, end));
        if (!value || !std::isfinite(*value)) return std::nullopt;
        values[i] = *value;
        line = i < 5 ? line.substr(end + 1) : std::string_view();
    }
    return PathPose{{values[0], values[1], values[2]}, {values[3], values[4], values[5]}};
}
