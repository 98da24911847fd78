// Race progress of every participant, the ranking with its smoothed relative ranks, and the
// choice of a homing rocket's target.
#include <algorithm>

#include <glm/geometric.hpp>

#include "core/Race.h"
#include "core/RaceVehicle.h"

namespace {

// The relative rank moves this share of the way to its target per ranking.
constexpr float kRelativeRankEasing = 0.05f;
constexpr float kBehindOnTheRoadFactor = 49.0f;
constexpr float kAheadInTheRankingFactor = 0.5f;
constexpr float kBehindInTheRankingFactor = 4.0f;

}  // namespace

void Race::RefreshRaceProgressAllParticipants() {
    std::vector<RaceProgress> progresses;
    progresses.reserve(participants.size());
    for (const auto& p : participants) {
        if (auto progress = p->UpdateCurrentRaceProgress()) progresses.push_back(*progress);
    }
    currentRaceProgresses = std::move(progresses);
}

void Race::EvaluateRanking() {
    // Stable, so that level progresses keep table order and the ranks do not flicker between them.
    std::stable_sort(currentRaceProgresses.begin(), currentRaceProgresses.end(), RaceProgress::Comparer());
    for (size_t i = 0; i < currentRaceProgresses.size(); ++i) {
        if (currentRaceProgresses[i].participant != nullptr) {
            currentRaceProgresses[i].participant->currentRank = static_cast<int32_t>(i) + 1;
        }
    }
    const size_t n = currentRaceProgresses.size();
    for (const auto& p : participants) {
        if (n < 2) {
            p->currentRelativeRank = 0.0f;
            continue;
        }
        // A participant left out of this refresh keeps an older rank that may lie outside 1..n.
        float target = 1.0f - 2.0f * static_cast<float>(p->currentRank - 1) / static_cast<float>(n - 1);
        target = std::clamp(target, -1.0f, 1.0f);
        p->currentRelativeRank += kRelativeRankEasing * (target - p->currentRelativeRank);
    }
}

RaceParticipant* Race::FindClosestOpponentTo(const RaceParticipant& participant, bool preferOpponentInFront) const {
    if (participant.vehicle == nullptr) return nullptr;
    const glm::vec3 from = participant.vehicle->GetRigidbodyPosition();
    const glm::quat toCarFrame = glm::inverse(participant.vehicle->GetRigidbodyRotation());

    RaceParticipant* best = nullptr;
    float bestWeight = 0.0f;
    for (RaceParticipant* candidate : FindAllOpponentsTo(participant)) {
        if (candidate->vehicle == nullptr) continue;
        const glm::vec3 offset = candidate->vehicle->GetRigidbodyPosition() - from;
        float weight = glm::dot(offset, offset);
        if (preferOpponentInFront) {
            if ((toCarFrame * offset).z < 0.0f) weight *= kBehindOnTheRoadFactor;
            weight *= candidate->currentRank < participant.currentRank ? kAheadInTheRankingFactor
                                                                       : kBehindInTheRankingFactor;
        }
        if (best == nullptr || weight < bestWeight) {
            best = candidate;
            bestWeight = weight;
        }
    }
    return best;
}
