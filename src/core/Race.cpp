/*
 * Keeps the books of one race: it owns the participants, holds rockets as plain pointers by ID and
 * checkpoint sensors as references by index. Searches walk the participants in insertion order and
 * give null or an empty list when nothing fits, whereas asking for the start position without a
 * sensor throws. The track and direction must be set before the ideal lines are loaded. The
 * player's finish is passed on to the game flow at most once.
 */
#include "core/Race.h"

#include <stdexcept>

#include "core/GameFlowHooks.h"
#include "core/MapDatabase.h"
#include "core/MultiplayerExplorationRace.h"
#include "core/RaceRocket.h"
#include "core/SingleplayerExplorationRace.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "testbench/UI_Controller_Debug.h"

Race::~Race() = default;

// Refusing a known ID keeps IDs unique, which GetParticipantForID relies on. A refused participant
// is destroyed with the parameter, so raw pointers to it must not be kept.
bool Race::AddParticipant(std::unique_ptr<RaceParticipant> participant) {
    if (!participant || GetParticipantForID(participant->ID) != nullptr) return false;
    participant->currentRace = this;
    participants.push_back(std::move(participant));
    return true;
}

// The result of AddParticipant is ignored here, so a repeated ID is left out silently.
void Race::AddParticipantsFrom(const std::vector<GameParticipant>& gameParticipants) {
    for (const GameParticipant& p : gameParticipants) {
        AddParticipant(RaceParticipant::GenerateNew(this, p.Purpose(), p.ID(), p.SelectedVehicle(),
                                                    p.SelectedMaterial(), p.StartPosition()));
    }
}

void Race::LoadIdealLines(bool draw) {
    if (mapName == AvailableMaps::NOT_SELECTED) return;
    // For Hills, a direction numbered 0 and option 1, the path is
    // "Maps/Alpha_Map_005/BezierCurve_Direction_0_Option_1".
    const std::string folder = "Maps/" + MapDatabase::GetSceneName(mapName) + "/BezierCurve_Direction_" +
                               std::to_string(static_cast<int>(direction)) + "_Option_";
    for (int32_t option = 0; option < 2; ++option) {
        bezierCurves[option] =
            BezierCurve::GenerateFromFile(folder + std::to_string(option), glm::vec3(0.0f), 10, 2, draw);
    }
}

RaceParticipant* Race::FindPlayer() const {
    for (const auto& p : participants) {
        if (p->IsPlayer()) return p.get();
    }
    return nullptr;
}

// Goes by IsPlayer alone, unlike FindAllOpponentsTo, which leaves out just the given participant
// and so can include the player.
std::vector<RaceParticipant*> Race::FindAllEnemies() const {
    std::vector<RaceParticipant*> enemies;
    for (const auto& p : participants) {
        if (!p->IsPlayer()) enemies.push_back(p.get());
    }
    return enemies;
}

std::vector<RaceParticipant*> Race::FindAllOpponentsTo(const RaceParticipant& participant) const {
    std::vector<RaceParticipant*> opponents;
    for (const auto& p : participants) {
        if (p.get() != &participant) opponents.push_back(p.get());
    }
    return opponents;
}

RaceParticipant* Race::FindHumanMultiplayerEnemy() const {
    RaceParticipant* found = nullptr;
    for (const auto& p : participants) {
        if (p->purpose != RaceParticipant::Purpose::ENEMY_MULTI_HUMAN) continue;
        // With a second match there is no single answer, so the result is null rather than the
        // first one found.
        if (found != nullptr) return nullptr;
        found = p.get();
    }
    return found;
}

RaceParticipant* Race::GetParticipantForID(int32_t ID) const {
    for (const auto& p : participants) {
        if (p->ID == ID) return p.get();
    }
    return nullptr;
}

// With startTime 5000 and the clock at 12000 the result is 7000 ms. Moving startTime forward by
// the length of a pause keeps that pause out of the result.
int64_t Race::CalculateRaceTime() const { return engine::Clock::Now() - startTime; }

// Only the pointer is stored, so the rocket must be taken out with RemoveRocket before it is
// destroyed, or GetRocket would hand out a dangling pointer.
void Race::AddRocket(RaceRocket* rocket) {
    if (rocket == nullptr) return;
    rockets.emplace(rocket->GetRocketID(), rocket);
}

RaceRocket* Race::GetRocket(const std::string& ID) const {
    auto it = rockets.find(ID);
    return it == rockets.end() ? nullptr : it->second;
}

// Forgets the pointer without destroying the rocket; an unknown ID changes nothing.
void Race::RemoveRocket(const std::string& ID) { rockets.erase(ID); }

void Race::SetupCheckpointSensors(std::map<int32_t, engine::ObjectRef> sensors) {
    checkpointSensors = std::move(sensors);
    engine::Log::info("Checkpoints set");
    UI_Controller_Debug::SomeText05Countdown() = "Checkpoints set";
}

glm::vec3 Race::GetPositionOfFirstCheckpoint() const {
    auto it = checkpointSensors.find(0);
    // A missing entry and a sensor object that no longer exists both end up as null and throw
    // below.
    engine::SceneObject* sensor = it == checkpointSensors.end() ? nullptr : it->second.get();
    if (sensor == nullptr) throw std::logic_error("The race has no start/finish sensor");
    return sensor->transform().position();
}

// The map is sorted by index, so its last key is the highest: sensors 0, 1 and 4 give 4, not their
// count. No sensors gives 0, the same as a lone start line.
int32_t Race::LastCheckpointIndex() const {
    return checkpointSensors.empty() ? 0 : checkpointSensors.rbegin()->first;
}

// Decided by the object's type, so a new exploration variant must be added here to be treated as
// one.
bool Race::IsExplorationRace() const {
    return dynamic_cast<const SingleplayerExplorationRace*>(this) != nullptr ||
           dynamic_cast<const MultiplayerExplorationRace*>(this) != nullptr;
}

void Race::TellGameFlowControllerThatPlayerFinished() {
    // Results and payment follow from this call, so a second finish report must not repeat it.
    if (gameFlowToldOfPlayerFinish || !engine::Engine::hasCurrent()) return;
    engine::SceneObject* object = engine::Engine::current().find("GameFlowController");
    if (object == nullptr) return;
    GameFlowHooks* gameFlow = object->getComponent<GameFlowHooks>();
    if (gameFlow == nullptr) return;
    // Set only once the receiver is found, so a report that reached nobody can be made again, and
    // before the call, so a finish reported from inside it is ignored.
    gameFlowToldOfPlayerFinish = true;
    gameFlow->OnMainPlayerFinishedRace(raceController);
}
