/*
 * Formats an action shape as one line of text for messages that compare shapes.
 */
#include "engine/ml/ActionBuffers.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

namespace engine {

std::string ActionShape::describe() const {
    return fmt::format("discrete [{}], continuous {}", fmt::join(discreteBranches, ", "), continuousSize);
}

}  // namespace engine
