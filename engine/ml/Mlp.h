// A small fully connected network (multilayer perceptron) with our own inference: no framework,
// no allocation per call, the same float operations in the same order on every run and thread.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Tanh is computed to within 4e-7 of the true value (see Mlp.cpp).
enum class Activation { Linear, Relu, Tanh, Sigmoid };

// "linear", "relu", "tanh", "sigmoid".
std::string_view activationName(Activation activation);
std::optional<Activation> activationFromName(std::string_view name);

struct DenseLayer {
    int inputs = 0;
    int outputs = 0;
    Activation activation = Activation::Linear;
    // Row-major outputs x inputs: weights[o * inputs + i] is the weight from input i to output o.
    std::vector<float> weights;
    std::vector<float> biases;  // one per output
};

// Scratch space for one forward pass; one per caller, so a shared network needs no lock.
struct MlpWorkspace {
    std::vector<float> a;
    std::vector<float> b;
};

class Mlp {
public:
    Mlp() = default;
    // Throws std::invalid_argument when the layers do not chain (sizes, weight and bias counts).
    explicit Mlp(std::vector<DenseLayer> layers);

    int inputs() const { return layers_.empty() ? 0 : layers_.front().inputs; }
    int outputs() const { return layers_.empty() ? 0 : layers_.back().outputs; }
    const std::vector<DenseLayer>& layers() const { return layers_; }

    // Runs the network on `input` (inputs() values); the result stays valid until the workspace is reused.
    std::span<const float> forward(std::span<const float> input, MlpWorkspace& workspace) const;

    // All weights and biases as one flat vector (layer by layer: weights, then biases), the
    // parameter vector the trainer perturbs.
    int parameterCount() const;
    std::vector<float> parameters() const;
    // Throws std::invalid_argument when the count differs from parameterCount().
    void setParameters(std::span<const float> parameters);

private:
    std::vector<DenseLayer> layers_;
    // Per layer, the weights transposed (inputs x outputs), so the inner loop runs over
    // independent outputs and the compiler can keep several sums in flight.
    std::vector<std::vector<float>> transposed_;
    int widest_ = 0;

    void rebuildTransposed();
};

}  // namespace engine
