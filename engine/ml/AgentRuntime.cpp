#include "engine/ml/AgentRuntime.h"

#include "engine/core/Engine.h"
#include "engine/ml/Agent.h"
#include "engine/ml/PolicyModel.h"

namespace engine {

void AgentRuntime::onAfterComponentsFixedStep(Engine& engine, float /*dt*/) {
    // The engine lists components in creation order; a scan per step also keeps up with agents
    // made, switched off or destroyed during the step without any bookkeeping here.
    for (Agent* agent : engine.findComponents<Agent>())
        engine.invoke(*agent, "agent decision", [this, agent] { agent->serveStep(*this); });
}

void AgentRuntime::setTrainerPolicy(const std::string& behaviourName, std::shared_ptr<const PolicyModel> policy) {
    if (policy)
        trainerPolicies_[behaviourName] = std::move(policy);
    else
        trainerPolicies_.erase(behaviourName);
}

const PolicyModel* AgentRuntime::trainerPolicy(std::string_view behaviourName) const {
    if (trainerPolicies_.empty()) return nullptr;
    auto it = trainerPolicies_.find(behaviourName);
    return it == trainerPolicies_.end() ? nullptr : it->second.get();
}

}  // namespace engine
