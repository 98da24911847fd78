// The shape of an agent's actions (discrete branches and continuous values) and the buffer that
// carries one decision's actions from the policy or the heuristic to the agent.
#pragma once

#include <numeric>
#include <string>
#include <vector>

namespace engine {

struct ActionShape {
    // One entry per discrete branch: how many choices it has (each at least 1).
    std::vector<int> discreteBranches;
    // Continuous actions, each in -1..1.
    int continuousSize = 0;

    int discreteBranchCount() const { return static_cast<int>(discreteBranches.size()); }
    // Outputs a network needs for this shape: one logit per discrete choice, then one per continuous action.
    int policyOutputs() const {
        return std::accumulate(discreteBranches.begin(), discreteBranches.end(), 0) + continuousSize;
    }
    bool operator==(const ActionShape&) const = default;
    // "discrete [3, 3, 2], continuous 0", for error messages.
    std::string describe() const;
};

struct ActionBuffers {
    std::vector<int> discrete;
    std::vector<float> continuous;

    // Sizes the buffer for the shape and clears every action to 0.
    void reset(const ActionShape& shape) {
        discrete.assign(shape.discreteBranches.size(), 0);
        continuous.assign(static_cast<size_t>(shape.continuousSize < 0 ? 0 : shape.continuousSize), 0.0f);
    }
};

}  // namespace engine
