// A trained policy: a network whose outputs are split into one head of logits per discrete
// branch (the choice is the head's argmax, or a draw from its softmax) followed by the
// continuous actions, plus where the policy came from.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/ml/ActionBuffers.h"
#include "engine/ml/Mlp.h"

namespace engine {

class Random;

// How a policy was made, kept in its file so a committed model can be traced and remade.
struct PolicyProvenance {
    uint64_t seed = 0;
    std::string codeRevision = "unknown";
    std::string trainer;  // e.g. "evolution-strategies"
    // Training figures by name (generations, episodes, mean reward ...), written in name order.
    std::map<std::string, double> figures;
    // What a trained policy was trained on and how (empty or unset for a hand-made one).
    nlohmann::ordered_json config;           // the training configuration as given (null: none)
    std::vector<std::string> tracks;         // "Hills normal", ...
    std::vector<std::string> levels;         // "EASY", ...
    std::map<std::string, double> specs;     // the agent's settings its observations depend on
    double wallSeconds = -1.0;               // training wall time; below 0: not recorded
    int threads = 0;                         // worker threads; 0: not recorded
    int prefixGenerations = 0;               // the parameters' fingerprint after this many generations
    std::string prefixSha256;
};

class PolicyModel {
public:
    PolicyModel() = default;
    // Throws std::invalid_argument when the network's outputs do not match the action shape.
    PolicyModel(Mlp network, ActionShape actions, PolicyProvenance provenance = {});

    // A network of the given hidden sizes with weights drawn from the generator (scaled so
    // that every layer starts with outputs of about the size of its inputs) and zero biases.
    static PolicyModel createRandom(int observations, const std::vector<int>& hiddenSizes, Activation hidden,
                                    ActionShape actions, Random& random);

    int observationSize() const { return network_.inputs(); }
    const ActionShape& actionShape() const { return actions_; }
    const Mlp& network() const { return network_; }
    Mlp& mutableNetwork() { return network_; }
    const PolicyProvenance& provenance() const { return provenance_; }
    PolicyProvenance& mutableProvenance() { return provenance_; }

    // One decision: fills `actions` (sized to the shape). Without a sampler each branch takes its
    // largest logit (the first on a tie); with one, each branch draws from the softmax of its logits.
    void decide(std::span<const float> observations, ActionBuffers& actions, MlpWorkspace& workspace,
                Random* sampler = nullptr) const;

private:
    Mlp network_;
    ActionShape actions_;
    PolicyProvenance provenance_;
};

}  // namespace engine
