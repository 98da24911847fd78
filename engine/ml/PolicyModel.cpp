/*
 * Turns a network's raw outputs into actions and creates untrained policies. The constructor
 * ensures that the output count matches the action shape, and decide relies on this when it walks
 * the outputs without further bounds checks. Choices come either from the largest logit or from a
 * random draw, depending on whether a sampler is passed.
 */
#include "engine/ml/PolicyModel.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/core/Random.h"
#include "engine/ml/Gaussian.h"

namespace engine {

PolicyModel::PolicyModel(Mlp network, ActionShape actions, PolicyProvenance provenance)
    : network_(std::move(network)), actions_(std::move(actions)), provenance_(std::move(provenance)) {
    // The checks use the members because the parameters have already been moved from.
    for (int size : actions_.discreteBranches)
        if (size < 1) throw std::invalid_argument("every discrete branch needs at least one choice");
    if (actions_.continuousSize < 0) throw std::invalid_argument("negative continuous action count");
    if (network_.outputs() != actions_.policyOutputs())
        throw std::invalid_argument(fmt::format("network gives {} outputs but the actions ({}) need {}",
                                                network_.outputs(), actions_.describe(), actions_.policyOutputs()));
}

// Weights are drawn layer by layer in storage order, so the same generator state gives the same
// network; changing the order would change what a seed produces.
PolicyModel PolicyModel::createRandom(int observations, const std::vector<int>& hiddenSizes, Activation hidden,
                                      ActionShape actions, Random& random) {
    std::vector<DenseLayer> layers;
    int inputs = observations;
    std::vector<int> sizes = hiddenSizes;
    sizes.push_back(actions.policyOutputs());
    for (size_t l = 0; l < sizes.size(); ++l) {
        DenseLayer layer;
        layer.inputs = inputs;
        layer.outputs = sizes[l];
        // The last layer stays linear, so logits are not squashed or cut off at 0.
        layer.activation = l + 1 < sizes.size() ? hidden : Activation::Linear;
        // A sum of n independent terms grows with the square root of n, which this cancels: 64
        // inputs give a scale of 0.125.
        const float scale = 1.0f / std::sqrt(static_cast<float>(inputs));
        layer.weights.resize(static_cast<size_t>(layer.inputs) * layer.outputs);
        for (float& w : layer.weights) w = static_cast<float>(gaussian(random)) * scale;
        layer.biases.assign(static_cast<size_t>(layer.outputs), 0.0f);
        layers.push_back(std::move(layer));
        inputs = sizes[l];
    }
    return PolicyModel(Mlp(std::move(layers)), std::move(actions));
}

namespace {

int argmax(const float* logits, int count) {
    int best = 0;
    for (int i = 1; i < count; ++i)
        if (logits[i] > logits[best]) best = i;
    return best;
}

// Subtracting the largest logit makes the top weight exp(0) = 1, so large logits cannot overflow.
// Logits 1000 and 999 weigh 1 and about 0.368; a draw of 0.8 gives a pick of 1.094, which passes
// the first and lands on choice 1.
int sampleSoftmax(const float* logits, int count, Random& random) {
    const float top = *std::max_element(logits, logits + count);
    double total = 0.0;
    for (int i = 0; i < count; ++i) total += std::exp(static_cast<double>(logits[i] - top));
    double pick = random.nextDouble() * total;
    for (int i = 0; i < count; ++i) {
        pick -= std::exp(static_cast<double>(logits[i] - top));
        if (pick < 0.0) return i;
    }
    return count - 1;  // rounding left a sliver past the last choice
}

}  // namespace

void PolicyModel::decide(std::span<const float> observations, ActionBuffers& actions, MlpWorkspace& workspace,
                         Random* sampler) const {
    actions.reset(actions_);
    const std::span<const float> out = network_.forward(observations, workspace);
    const float* at = out.data();
    for (size_t b = 0; b < actions_.discreteBranches.size(); ++b) {
        const int size = actions_.discreteBranches[b];
        // With a sampler, each branch uses one number from the generator, in branch order.
        actions.discrete[b] = sampler ? sampleSoftmax(at, size, *sampler) : argmax(at, size);
        at += size;
    }
    // The branch loop has left `at` on the first continuous output.
    for (int c = 0; c < actions_.continuousSize; ++c) actions.continuous[static_cast<size_t>(c)] = std::clamp(at[c], -1.0f, 1.0f);
}

}  // namespace engine
