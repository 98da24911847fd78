/*
 * Evaluates a stack of dense layers and exposes their weights and biases as one flat vector for
 * training. The constructor checks that the layers fit together and records the widest size, then
 * builds a transposed copy of the weights, which forward reads instead of the originals. A pass
 * alternates between the two workspace buffers and writes nothing to the network, so threads can
 * share one if each has its own workspace and none calls setParameters meanwhile. Whatever changes
 * the weights must finish with rebuildTransposed, or inference would go on using the old values.
 */
#include "engine/ml/Mlp.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <fmt/format.h>

namespace engine {

std::string_view activationName(Activation activation) {
    switch (activation) {
        case Activation::Linear: return "linear";
        case Activation::Relu: return "relu";
        case Activation::Tanh: return "tanh";
        case Activation::Sigmoid: return "sigmoid";
    }
    return "linear";
}

// Compares against activationName, so the spellings live in one place. The match is exact and
// case-sensitive, and a new activation must join this list as well as the switch above.
std::optional<Activation> activationFromName(std::string_view name) {
    for (Activation a : {Activation::Linear, Activation::Relu, Activation::Tanh, Activation::Sigmoid})
        if (activationName(a) == name) return a;
    return std::nullopt;
}

// An empty list is accepted and gives a network with 0 inputs and 0 outputs. Sizes are checked
// before counts, because a negative size cast to size_t would make the products below meaningless.
Mlp::Mlp(std::vector<DenseLayer> layers) : layers_(std::move(layers)) {
    for (size_t l = 0; l < layers_.size(); ++l) {
        const DenseLayer& layer = layers_[l];
        if (layer.inputs <= 0 || layer.outputs <= 0)
            throw std::invalid_argument(fmt::format("layer {}: sizes must be positive", l));
        if (l > 0 && layer.inputs != layers_[l - 1].outputs)
            throw std::invalid_argument(fmt::format("layer {} takes {} inputs but layer {} gives {} outputs", l,
                                                    layer.inputs, l - 1, layers_[l - 1].outputs));
        // Multiplied as size_t because a product such as 65536 x 65536 does not fit in an int.
        if (layer.weights.size() != static_cast<size_t>(layer.inputs) * static_cast<size_t>(layer.outputs))
            throw std::invalid_argument(fmt::format("layer {}: {} weights, expected {} x {}", l, layer.weights.size(),
                                                    layer.outputs, layer.inputs));
        if (layer.biases.size() != static_cast<size_t>(layer.outputs))
            throw std::invalid_argument(
                fmt::format("layer {}: {} biases, expected {}", l, layer.biases.size(), layer.outputs));
        widest_ = std::max({widest_, layer.inputs, layer.outputs});
    }
    rebuildTransposed();
}

void Mlp::rebuildTransposed() {
    transposed_.resize(layers_.size());
    for (size_t l = 0; l < layers_.size(); ++l) {
        const DenseLayer& layer = layers_[l];
        auto& t = transposed_[l];
        t.resize(layer.weights.size());
        // With 3 inputs and 2 outputs, the weight from input 0 to output 1 moves from weights[1 *
        // 3 + 0] = 3 to t[0 * 2 + 1] = 1, so all weights leaving one input lie side by side.
        for (int o = 0; o < layer.outputs; ++o)
            for (int i = 0; i < layer.inputs; ++i)
                t[static_cast<size_t>(i) * layer.outputs + o] = layer.weights[static_cast<size_t>(o) * layer.inputs + i];
    }
}

namespace {

constexpr int kBlock = 8;

// tanh as a clamped rational function, within 4e-7 of the true value over all floats: the
// library call costs about 12 ns, and two hidden layers of 32 would spend most of a decision on it.
inline float fastTanh(float x) {
    constexpr float kSaturation = 7.90531110763549805f;  // beyond it tanh is 1 in float
    x = std::clamp(x, -kSaturation, kSaturation);
    const float x2 = x * x;
    // Horner evaluation in x squared. The numerator gets its odd factor x at the end and the
    // denominator stays even, so the result is odd like tanh itself and exactly 0 at 0.
    float p = -2.76076847742355e-16f;
    p = p * x2 + 2.00018790482477e-13f;
    p = p * x2 + -8.60467152213735e-11f;
    p = p * x2 + 5.12229709037114e-08f;
    p = p * x2 + 1.48572235717979e-05f;
    p = p * x2 + 6.37261928875436e-04f;
    p = p * x2 + 4.89352455891786e-03f;
    p = p * x;
    // All coefficients here are positive and x2 is never negative, so q cannot reach 0 and the
    // division is defined.
    float q = 1.19825839466702e-06f;
    q = q * x2 + 1.18534705686654e-04f;
    q = q * x2 + 2.26843463243900e-03f;
    q = q * x2 + 4.89352518554385e-03f;
    return p / q;
}

// out += row * x. Blocks of a fixed width over unaliased arrays, which the compiler turns into
// vector operations at -O2; each output's sum still runs in input order, so results never change.
void addScaled(float* __restrict out, const float* __restrict row, float x, int count) {
    // A count of 35 takes four blocks (0 to 31), then three single steps.
    int o = 0;
    for (; o + kBlock <= count; o += kBlock)
        for (int k = 0; k < kBlock; ++k) out[o + k] += row[o + k] * x;
    for (; o < count; ++o) out[o] += row[o] * x;
}

void activate(Activation activation, float* values, int count) {
    switch (activation) {
        case Activation::Linear: return;
        case Activation::Relu:
            for (int i = 0; i < count; ++i) values[i] = values[i] > 0.0f ? values[i] : 0.0f;
            return;
        case Activation::Tanh:
            for (int i = 0; i < count; ++i) values[i] = fastTanh(values[i]);
            return;
        // A strongly negative value such as -100 makes the exponential overflow to infinity, and 1
        // / infinity gives the correct limit of 0.
        case Activation::Sigmoid:
            for (int i = 0; i < count; ++i) values[i] = 1.0f / (1.0f + std::exp(-values[i]));
            return;
    }
}

}  // namespace

// The returned span points into the workspace, so `input` must not be an earlier result from the
// same workspace: the first layer would overwrite it while reading. A network without layers
// returns an empty span whatever the input.
std::span<const float> Mlp::forward(std::span<const float> input, MlpWorkspace& workspace) const {
    if (layers_.empty()) return {};
    if (static_cast<int>(input.size()) != inputs())
        throw std::invalid_argument(fmt::format("network takes {} inputs, given {}", inputs(), input.size()));
    // Buffers only grow, so one workspace can serve networks of different sizes. Testing `a` is
    // enough because both are resized together.
    if (static_cast<int>(workspace.a.size()) < widest_) {
        workspace.a.resize(static_cast<size_t>(widest_));
        workspace.b.resize(static_cast<size_t>(widest_));
    }
    const float* in = input.data();
    float* out = workspace.a.data();
    float* spare = workspace.b.data();
    for (size_t l = 0; l < layers_.size(); ++l) {
        const DenseLayer& layer = layers_[l];
        const float* w = transposed_[l].data();
        const int outputs = layer.outputs;
        // Each output starts at its bias and then collects one scaled row per input.
        std::copy(layer.biases.begin(), layer.biases.end(), out);
        for (int i = 0; i < layer.inputs; ++i) {
            const float x = in[i];
            const float* row = w + static_cast<size_t>(i) * outputs;
            addScaled(out, row, x, outputs);
        }
        activate(layer.activation, out, outputs);
        in = out;
        // The buffer just filled becomes the next layer's input and the other one its target, so
        // no layer writes over what it reads. Three layers write a, b, a.
        std::swap(out, spare);
    }
    return {in, static_cast<size_t>(layers_.back().outputs)};
}

int Mlp::parameterCount() const {
    size_t count = 0;
    for (const auto& layer : layers_) count += layer.weights.size() + layer.biases.size();
    return static_cast<int>(count);
}

std::vector<float> Mlp::parameters() const {
    std::vector<float> result;
    result.reserve(static_cast<size_t>(parameterCount()));
    for (const auto& layer : layers_) {
        result.insert(result.end(), layer.weights.begin(), layer.weights.end());
        result.insert(result.end(), layer.biases.begin(), layer.biases.end());
    }
    return result;
}

// The count is checked before anything is copied, so a vector of the wrong length leaves the
// network unchanged. The order must mirror parameters().
void Mlp::setParameters(std::span<const float> parameters) {
    if (static_cast<int>(parameters.size()) != parameterCount())
        throw std::invalid_argument(
            fmt::format("network has {} parameters, given {}", parameterCount(), parameters.size()));
    size_t at = 0;
    for (auto& layer : layers_) {
        std::copy_n(parameters.begin() + static_cast<std::ptrdiff_t>(at), layer.weights.size(), layer.weights.begin());
        at += layer.weights.size();
        std::copy_n(parameters.begin() + static_cast<std::ptrdiff_t>(at), layer.biases.size(), layer.biases.begin());
        at += layer.biases.size();
    }
    rebuildTransposed();
}

}  // namespace engine
