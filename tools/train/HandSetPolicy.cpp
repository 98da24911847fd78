#include "train/HandSetPolicy.h"

namespace train {

engine::PolicyModel MakeHandSetPolicy() {
    // One linear layer from the 8 observations to the 3 + 3 + 2 logits.
    engine::DenseLayer layer;
    layer.inputs = 8;
    layer.outputs = 8;
    layer.activation = engine::Activation::Linear;
    layer.weights.assign(64, 0.0f);
    layer.biases.assign(8, 0.0f);
    const auto weight = [&layer](int output, int input) -> float& { return layer.weights[output * 8 + input]; };
    // Steering: left -k a, straight c, right k a, with a the angle to the target / 180; it goes
    // straight while the target lies within c / k x 180 = 6 degrees of the heading.
    constexpr float k = 100.0f;
    constexpr float c = k * 6.0f / 180.0f;
    weight(0, 2) = -k;
    layer.biases[1] = c;
    weight(2, 2) = k;
    // Throttle: always full (brake, coast, full).
    layer.biases[5] = 1.0f;
    // Drift: off.
    layer.biases[6] = 1.0f;

    engine::PolicyProvenance provenance;
    provenance.seed = 0;
    provenance.codeRevision = "none";
    provenance.trainer = "hand-set";
    return engine::PolicyModel(engine::Mlp({layer}), engine::ActionShape{{3, 3, 2}, 0}, provenance);
}

engine::PolicyModel MakeLostKiHandSetPolicy() {
    // One linear layer from the 6 observations to the 3 + 3 logits, steering as above on the
    // fourth observation (the signed angle to the target / 180).
    engine::DenseLayer layer;
    layer.inputs = 6;
    layer.outputs = 6;
    layer.activation = engine::Activation::Linear;
    layer.weights.assign(36, 0.0f);
    layer.biases.assign(6, 0.0f);
    const auto weight = [&layer](int output, int input) -> float& { return layer.weights[output * 6 + input]; };
    constexpr float k = 100.0f;
    constexpr float c = k * 6.0f / 180.0f;
    weight(0, 3) = -k;
    layer.biases[1] = c;
    weight(2, 3) = k;
    layer.biases[5] = 1.0f;  // full throttle

    engine::PolicyProvenance provenance;
    provenance.seed = 0;
    provenance.codeRevision = "none";
    provenance.trainer = "hand-set";
    return engine::PolicyModel(engine::Mlp({layer}), engine::ActionShape{{3, 3}, 0}, provenance);
}

}  // namespace train
