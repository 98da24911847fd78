// An agent's behaviour: its name, the shape of its observations and actions, the model that
// drives it and whether it may use the model, the heuristic, or whichever is available.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "engine/ml/ActionBuffers.h"
#include "engine/ml/PolicyModel.h"

namespace engine {

enum class BehaviourType {
    Default = 0,        // a connected trainer's policy, else the model, else the heuristic
    HeuristicOnly = 1,  // always the heuristic
    InferenceOnly = 2,  // always the model
};

std::string_view behaviourTypeName(BehaviourType type);
std::optional<BehaviourType> behaviourTypeFromName(std::string_view name);

// Where inference runs; everything runs on the CPU here, the choice is kept for the callers' sake.
enum class InferenceDevice { Default = 0, Cpu = 1 };

class BehaviourParameters : public Component {
public:
    const std::string& behaviourName() const { return behaviourName_; }
    void setBehaviourName(std::string name) { behaviourName_ = std::move(name); }

    // Values the agent itself adds per decision; 0 leaves the count unchecked. Sensors on the
    // object add theirs after these.
    int vectorObservationSize() const { return vectorObservationSize_; }
    void setVectorObservationSize(int size) { vectorObservationSize_ = size < 0 ? 0 : size; }

    const ActionShape& actionShape() const { return actionShape_; }
    // Throws std::invalid_argument for a branch without choices or a negative continuous count,
    // and for a shape that no longer fits the assigned model.
    void setActionShape(ActionShape shape);

    BehaviourType behaviourType() const { return behaviourType_; }
    void setBehaviourType(BehaviourType type) { behaviourType_ = type; }

    const std::shared_ptr<const PolicyModel>& model() const { return model_; }
    // Assigns (or with null, removes) the model. A behaviour whose actions were never set takes
    // the model's; otherwise a model with other actions throws std::invalid_argument naming both.
    void setModel(std::shared_ptr<const PolicyModel> model, InferenceDevice device = InferenceDevice::Default);
    InferenceDevice inferenceDevice() const { return device_; }

    // Argmax per branch when set (the default); otherwise each branch draws from its softmax
    // with the behaviour's own generator, so sampling does not disturb the game's random stream.
    bool deterministicInference() const { return deterministicInference_; }
    void setDeterministicInference(bool deterministic) { deterministicInference_ = deterministic; }
    void setSamplingSeed(uint64_t seed) { sampler_.reseed(seed); }
    Random& sampler() { return sampler_; }

private:
    std::string behaviourName_ = "Agent";
    int vectorObservationSize_ = 0;
    ActionShape actionShape_;
    BehaviourType behaviourType_ = BehaviourType::Default;
    std::shared_ptr<const PolicyModel> model_;
    InferenceDevice device_ = InferenceDevice::Default;
    bool deterministicInference_ = true;
    Random sampler_{1};
};

}  // namespace engine
