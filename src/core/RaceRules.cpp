// The race's sensor rules: checkpoints and laps, the finish, item pick-ups, and the respawn pose
// on the ideal line.
#include "core/Race.h"
#include "core/RaceTimeSubmitter.h"
#include "core/RaceVehicle.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/math/Rotation.h"

// Checkpoints count only in ascending order, and index 0 is the start and finish line. With a last
// index of 3, crossing 1, 2 and 3 raises checkPointProgress to 3, and the next crossing of 0
// closes the lap. Going 1, 3, 0 leaves the progress at 1, so the crossing of 0 closes no lap.
void Race::RaceParticipantInCheckpoint(RaceParticipant& participant, int32_t checkpointIndex) {
    // A participant that is not the very object the race finds under its ID is ignored, even when
    // the IDs match.
    if (IsExplorationRace() || GetParticipantForID(participant.ID) != &participant) return;
    // A finished participant counts nothing more, so the finish happens once per race.
    if (participant.raceState == RaceParticipant::State::IN_FINISH) return;
    // This stops a second finish for an ENEMY_MULTI_HUMAN, because ParticipantInFinish returns
    // before setting IN_FINISH for it. Its lap count still goes past the limit on the first
    // finish, for example from 3 to 4 with laps at 3.
    if (laps > 0 && participant.lap_official > laps) return;

    const int32_t last = LastCheckpointIndex();
    if (checkpointIndex != 0) {
        if (checkpointIndex == participant.checkPointProgress + 1) participant.checkPointProgress = checkpointIndex;
        return;
    }
    if (participant.checkPointProgress != last) {
        // The start line again with nothing counted since it was last counted: the same crossing
        // seen twice, or the car rolling back over it. Only a lap that skipped a checkpoint starts over.
        const bool repeat = last > 0 && participant.checkPointProgress == 0 && participant.lap_official >= 1;
        if (!repeat) participant.EnterFirstLap();
        return;
    }
    // With laps at 3, a full round in lap 1 or 2 opens the next lap, and one in lap 3 falls
    // through to the finish.
    if (participant.lap_official < laps) {
        // Back at 0, the progress makes a second report of this same crossing fall into the repeat
        // case above instead of closing another lap.
        participant.checkPointProgress = 0;
        participant.EnterNewLap(engine::Clock::Now());
        return;
    }
    ParticipantInFinish(participant);
    participant.largestVisitedSplineIndexOfLap = 0;
    // Runs even when ParticipantInFinish returned early, so the lap count marks the race as done
    // for every purpose.
    ++participant.lap_official;
}

void Race::ParticipantInFinish(RaceParticipant& participant) {
    using Purpose = RaceParticipant::Purpose;
    // The other phone's player: its time and state arrive with its own message.
    if (participant.purpose == Purpose::ENEMY_MULTI_HUMAN) return;
    if (participant.raceState == RaceParticipant::State::IN_FINISH) return;

    // Taken before the calls below, so that their own running time does not add to the result.
    participant.raceTime = engine::Clock::Now() - startTime;
    if (participant.vehicle != nullptr) participant.vehicle->SetMode(VehicleMode::SLOW_DOWN_AFTER_FINISHING);
    participant.raceState = RaceParticipant::State::IN_FINISH;
    // The time and IN_FINISH are already set here, so whatever the game flow reads from the
    // participant is final.
    if (participant.IsPlayer()) {
        isPlayerFinished = true;
        TellGameFlowControllerThatPlayerFinished();
    }
    if (participant.purpose == Purpose::PLAYER_MULTI) {
        if (RaceTimeSubmitter* submitter = RaceTimeSubmitter::Installed()) {
            submitter->SubmitRaceTime(participant.ID, participant.raceTime);
        } else {
            engine::Log::warning("Race time of participant {} not sent: no link", participant.ID);
        }
    }
}

// gotPickedUp says that the item was taken, gotAddedToInventory that the participant gained
// something from it. They differ when the participant already holds an item: the new one is taken
// but changes nothing.
void Race::RaceParticipantInBoostItem(RaceParticipant* participant, ItemType itemType, bool& gotPickedUp,
                                      bool& gotAddedToInventory) {
    gotPickedUp = false;
    gotAddedToInventory = false;
    if (participant == nullptr || participant->purpose == RaceParticipant::Purpose::ENEMY_MULTI_HUMAN) return;
    gotPickedUp = true;

    // While a boost is running, another BOOST_SPEED refills it to 1.0 and leaves the ready item
    // alone. Other item types are taken without effect.
    if (participant->currentItemConsequenceOnMe == ItemConsequence::BOOST_SPEED) {
        if (itemType == ItemType::BOOST_SPEED) {
            participant->currentBoostFillState = 1.0f;
            gotAddedToInventory = true;
        }
        return;
    }
    if (participant->currentItemReadyForUse != ItemType::NONE) return;
    participant->currentItemReadyForUse = itemType;
    participant->currentBoostFillState = itemType == ItemType::BOOST_SPEED ? 1.0f : 0.0f;
    gotAddedToInventory = true;
}

// Both parts of the pair are set or both are empty; empty means no curve for the participant's
// option, no car, or no closest spline.
std::pair<std::optional<glm::vec3>, std::optional<glm::quat>> Race::GetTransformOfLastKnownRaceProgress(
    const RaceParticipant& participant) const {
    auto it = bezierCurves.find(participant.currentBezierCurveOption);
    if (it == bezierCurves.end() || !it->second || participant.vehicle == nullptr) return {};
    const BezierCurve& curve = *it->second;
    const glm::vec3 grounded = participant.vehicle->GetLastKnownPositionWithGroundContact();
    // The search covers the whole curve from the last grounded position, so it does not depend on
    // the stored lap or segment.
    const BezierSpline* spline = curve.FindClosestSpline_ByCheckingAllSplines(grounded);
    if (spline == nullptr) return {};
    const float t = spline->EstimateInterpolationValue(grounded);
    const glm::vec3 position = BezierSpline::GetPointAtInterpolationValue(t, *spline);
    const glm::quat rotation = engine::math::lookRotation(BezierSpline::EstimateNormal(t, *spline), glm::vec3(0, 1, 0));
    return {position, rotation};
}
