// The debug finish: ends the race at once for the player (Bluetooth races) or for everyone, one
// participant per second, with made-up times.
#include <cmath>

#include "core/GameFlowHooks.h"
#include "core/Race.h"
#include "core/RaceVehicle.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"

namespace {

// State and time are set even for a participant without a car; only the change of driving mode
// needs one.
void finish(RaceParticipant& participant, int64_t raceTime_ms) {
    participant.raceState = RaceParticipant::State::IN_FINISH;
    participant.raceTime = raceTime_ms;
    if (participant.vehicle != nullptr) participant.vehicle->SetMode(VehicleMode::SLOW_DOWN_AFTER_FINISHING);
}

GameFlowHooks* findGameFlow(engine::Engine& engine) {
    engine::SceneObject* object = engine.find("GameFlowController");
    return object != nullptr ? object->getComponent<GameFlowHooks>() : nullptr;
}

}  // namespace

// Runs as a coroutine. After each wait it reads the participants again, so the race must outlive
// the task.
engine::Task Race::DEBUG_MakeEveryoneFinishNow() {
    engine::Log::info("DEBUG_MakeEveryoneFinishNow: Start");
    engine::Engine& engine = engine::Engine::current();

    // Without a game flow (a test scene) the race is finished as a single-player one.
    GameFlowHooks* gameFlow = findGameFlow(engine);
    const bool singleplayer = gameFlow == nullptr || gameFlow->GetRaceBuildInformation().SingleMultiPlayerMode() ==
                                                         SingleMultiPlayerMode::Singleplayer;
    if (!singleplayer) {
        RaceParticipant* player = FindPlayer();
        // A player who is already in the finish keeps the time driven, and the game flow is not
        // told a second time.
        if (player == nullptr || player->raceState == RaceParticipant::State::IN_FINISH) co_return;
        double sinceLoad_s = 0.0;
        if (engine::Scene* scene = engine.scenes().activeScene()) {
            // A negative time since loading is raised to 0, and with no active scene it stays 0.
            sinceLoad_s = std::max(0.0, engine.scenes().timeSinceLoad(scene->name()));
        }
        finish(*player, engine::Clock::Now() - startTime + static_cast<int64_t>(std::floor(sinceLoad_s)));
        engine::Log::info("DEBUG_MakeEveryoneFinishNow: (Multiplayer){}got Time: {}", player->ID, player->raceTime);
        // finish has already set state and time, so both are in place when the game flow is told.
        // Once isPlayerFinished is set, PauseGame refuses to pause.
        TellGameFlowControllerThatPlayerFinished();
        isPlayerFinished = true;
        co_return;
    }

    // Counts through the ids from 0, so six participants are looked up as 0 to 5. An id that
    // nobody holds is skipped.
    const auto count = static_cast<int32_t>(participants.size());
    for (int32_t id = 0; id < count; ++id) {
        RaceParticipant* participant = GetParticipantForID(id);
        if (participant != nullptr && participant->raceState != RaceParticipant::State::IN_FINISH) {
            // The times are random milliseconds and need not follow the order of finishing: id 0
            // may get 800 and id 1 only 300.
            finish(*participant, engine.random().range(0, 1000));
            engine::Log::info("RaceParticipant {}got Time: {}", participant->ID, participant->raceTime);
            if (participant->IsPlayer()) {
                TellGameFlowControllerThatPlayerFinished();
                isPlayerFinished = true;
            }
        }
        // Stands outside the test, so participants who had already finished take up their second
        // too; six ids need about six seconds.
        co_await engine::waitSeconds(1.0f);
    }
}
