// Small hand-set policies shared by the policy, agent and trainer tests.
#pragma once

#include <memory>
#include <vector>

#include "engine/ml/PolicyModel.h"

namespace mltest {

// 2 inputs -> 2 relu -> 4 linear outputs: one discrete branch of 3 and one continuous action.
//   hidden = relu([[1, -1], [0.5, 2]] x + [0, -1])
//   out    = [[1, 0], [0, 1], [1, 1], [-0.25, 0.5]] hidden + [0, 0, -2.5, 0]
inline engine::PolicyModel tinyPolicy() {
    engine::DenseLayer hidden{2, 2, engine::Activation::Relu, {1, -1, 0.5f, 2}, {0, -1}};
    engine::DenseLayer out{2, 4, engine::Activation::Linear, {1, 0, 0, 1, 1, 1, -0.25f, 0.5f}, {0, 0, -2.5f, 0}};
    return engine::PolicyModel(engine::Mlp({hidden, out}), engine::ActionShape{{3}, 1});
}

// The opponents' shape (8 inputs, two hidden layers, heads 3, 3, 2) whose weights are all 0, so
// every decision is the argmax of the last layer's biases, one bias per choice.
inline engine::PolicyModel opponentShapedPolicy(const std::vector<float>& headBiases, int hidden = 16) {
    using engine::Activation;
    engine::DenseLayer a{8, hidden, Activation::Tanh, std::vector<float>(8 * hidden, 0.0f),
                         std::vector<float>(hidden, 0.0f)};
    engine::DenseLayer b{hidden, hidden, Activation::Tanh, std::vector<float>(hidden * hidden, 0.0f),
                         std::vector<float>(hidden, 0.0f)};
    engine::DenseLayer c{hidden, 8, Activation::Linear, std::vector<float>(hidden * 8, 0.0f), headBiases};
    return engine::PolicyModel(engine::Mlp({a, b, c}), engine::ActionShape{{3, 3, 2}, 0});
}

}  // namespace mltest
