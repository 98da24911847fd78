// Inference of our own network: hand-computed outputs, argmax per head with ties to the first
// choice, seeded sampling, and the parameter vector the trainer works on.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "engine/core/Random.h"
#include "engine/ml/PolicyModel.h"
#include "PolicyTestSupport.h"

namespace {

using engine::ActionBuffers;
using engine::MlpWorkspace;

TEST(PolicyModel, ForwardPassMatchesTheHandComputedNetwork) {
    const engine::PolicyModel policy = mltest::tinyPolicy();
    MlpWorkspace ws;
    struct Case {
        std::vector<float> input;
        std::vector<float> outputs;
        int action;
        float continuous;
    };
    const Case cases[] = {
        // hidden [1, 2]: outputs [1, 2, 0.5, 0.75]
        {{2, 1}, {1, 2, 0.5f, 0.75f}, 1, 0.75f},
        // hidden clipped to [0, 0] by the relu: logits tie at 0, the first choice wins
        {{-1, 0}, {0, 0, -2.5f, 0}, 0, 0.0f},
        // hidden [4, 1]: outputs [4, 1, 2.5, -0.5]; the continuous output stays inside -1..1
        {{4, 0}, {4, 1, 2.5f, -0.5f}, 0, -0.5f},
        // hidden [0, 7.5]: outputs [0, 7.5, 5, 3.75]; the continuous action is clamped to 1
        {{0, 4.25f}, {0, 7.5f, 5.0f, 3.75f}, 1, 1.0f},
    };
    for (const Case& c : cases) {
        const auto out = policy.network().forward(c.input, ws);
        ASSERT_EQ(out.size(), c.outputs.size());
        for (size_t i = 0; i < out.size(); ++i) EXPECT_FLOAT_EQ(out[i], c.outputs[i]) << "output " << i;
        ActionBuffers actions;
        policy.decide(c.input, actions, ws);
        ASSERT_EQ(actions.discrete.size(), 1u);
        EXPECT_EQ(actions.discrete[0], c.action);
        ASSERT_EQ(actions.continuous.size(), 1u);
        EXPECT_FLOAT_EQ(actions.continuous[0], c.continuous);
    }
}

TEST(PolicyModel, ActivationsAreTheTextbookFunctions) {
    using engine::Activation;
    for (auto [activation, expected] : {std::pair{Activation::Tanh, std::tanh(0.5f)},
                                        std::pair{Activation::Sigmoid, 1.0f / (1.0f + std::exp(-0.5f))},
                                        std::pair{Activation::Relu, 0.5f}, std::pair{Activation::Linear, 0.5f}}) {
        const engine::Mlp net({engine::DenseLayer{1, 2, activation, {1, -1}, {0, 0}}});
        MlpWorkspace ws;
        const float in[] = {0.5f};
        const auto out = net.forward(in, ws);
        EXPECT_FLOAT_EQ(out[0], expected) << engine::activationName(activation);
    }
}

TEST(PolicyModel, OpponentShapedNetworkDecidesEachHeadByItsOwnLogits) {
    // Heads: steering [0, 0, 1] -> 2, throttle [2, 0, 0] -> 0, drift [0, 3] -> 1.
    const engine::PolicyModel policy = mltest::opponentShapedPolicy({0, 0, 1, 2, 0, 0, 0, 3});
    EXPECT_EQ(policy.observationSize(), 8);
    MlpWorkspace ws;
    ActionBuffers actions;
    const float observations[8] = {0.3f, -0.2f, 0.1f, 0.5f, -0.5f, 0.0f, 0.9f, -1.0f};
    policy.decide(observations, actions, ws);
    EXPECT_EQ(actions.discrete, (std::vector<int>{2, 0, 1}));
    EXPECT_TRUE(actions.continuous.empty());
}

TEST(PolicyModel, SeededSamplingFollowsTheSoftmaxAndRepeats) {
    // One branch of two choices with logits 0 and ln 3: the second is picked three times in four.
    engine::DenseLayer layer{1, 2, engine::Activation::Linear, {0, 0}, {0, std::log(3.0f)}};
    const engine::PolicyModel policy(engine::Mlp({layer}), engine::ActionShape{{2}, 0});
    MlpWorkspace ws;
    const float in[] = {0};
    auto draw = [&](uint64_t seed) {
        engine::Random random(seed);
        std::vector<int> picks;
        ActionBuffers actions;
        for (int i = 0; i < 4000; ++i) {
            policy.decide(in, actions, ws, &random);
            picks.push_back(actions.discrete[0]);
        }
        return picks;
    };
    const auto picks = draw(42);
    EXPECT_EQ(picks, draw(42));
    EXPECT_NE(picks, draw(43));
    const double share = static_cast<double>(std::count(picks.begin(), picks.end(), 1)) / picks.size();
    EXPECT_NEAR(share, 0.75, 0.03);
}

TEST(PolicyModel, ParametersRoundTripAndWrongCountsAreRefused) {
    engine::PolicyModel policy = mltest::tinyPolicy();
    std::vector<float> params = policy.network().parameters();
    ASSERT_EQ(static_cast<int>(params.size()), policy.network().parameterCount());
    ASSERT_EQ(params.size(), 2u * 2 + 2 + 4u * 2 + 4);
    params[0] = 3.0f;  // first weight of the hidden layer: hidden[0] = 3 * x0 - x1
    policy.mutableNetwork().setParameters(params);
    EXPECT_EQ(policy.network().parameters(), params);
    MlpWorkspace ws;
    const float in[] = {2, 1};
    EXPECT_FLOAT_EQ(policy.network().forward(in, ws)[0], 5.0f);
    params.pop_back();
    EXPECT_THROW(policy.mutableNetwork().setParameters(params), std::invalid_argument);
}

TEST(PolicyModel, ShapesThatDoNotChainAreRefused) {
    using engine::Activation;
    using engine::DenseLayer;
    // Layer 1 takes 3 inputs, layer 0 gives 2.
    EXPECT_THROW(engine::Mlp({DenseLayer{2, 2, Activation::Relu, {1, 1, 1, 1}, {0, 0}},
                              DenseLayer{3, 1, Activation::Linear, {1, 1, 1}, {0}}}),
                 std::invalid_argument);
    // Three weights for a 2 x 2 layer.
    EXPECT_THROW(engine::Mlp({DenseLayer{2, 2, Activation::Relu, {1, 1, 1}, {0, 0}}}), std::invalid_argument);
    // The network gives 4 outputs, the actions need 3 + 2.
    EXPECT_THROW(engine::PolicyModel(mltest::tinyPolicy().network(), engine::ActionShape{{3, 2}, 0}),
                 std::invalid_argument);
    MlpWorkspace ws;
    const float tooFew[] = {1};
    EXPECT_THROW(mltest::tinyPolicy().network().forward(tooFew, ws), std::invalid_argument);
}

}  // namespace
