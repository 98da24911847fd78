// The machine-learning agent runtime: an engine system that serves the agents' decision
// requests once per fixed step, after every component's step and before physics, agent by agent
// in creation order, so a run with the same seed decides the same way every time.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/EngineSystem.h"
#include "engine/ml/StatsRecorder.h"

namespace engine {

class PolicyModel;
class RayCaster;

class AgentRuntime : public EngineSystem {
public:
    // Recorded for every episode that ends, averaged over the summary period.
    static constexpr std::string_view kCumulativeRewardStat = "Environment/Cumulative Reward";
    static constexpr std::string_view kEpisodeLengthStat = "Environment/Episode Length";

    void onAfterComponentsFixedStep(Engine& engine, float dt) override;

    StatsRecorder& stats() { return stats_; }
    const StatsRecorder& stats() const { return stats_; }

    // The ray caster for ray-perception sensors (the physics world's); null makes every ray miss.
    void setRayCaster(RayCaster* caster) { rayCaster_ = caster; }
    RayCaster* rayCaster() const { return rayCaster_; }

    // A connected trainer's policy: it drives every agent of the behaviour whose type is Default,
    // ahead of the agent's own model. Null disconnects it.
    void setTrainerPolicy(const std::string& behaviourName, std::shared_ptr<const PolicyModel> policy);
    const PolicyModel* trainerPolicy(std::string_view behaviourName) const;

    int64_t decisionsServed() const { return decisionsServed_; }
    void countDecision() { ++decisionsServed_; }

private:
    StatsRecorder stats_;
    RayCaster* rayCaster_ = nullptr;
    std::map<std::string, std::shared_ptr<const PolicyModel>, std::less<>> trainerPolicies_;
    int64_t decisionsServed_ = 0;
};

}  // namespace engine
