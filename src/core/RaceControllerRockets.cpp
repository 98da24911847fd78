// The race controller's rocket side: launching a homing rocket for a participant by race type,
// resolving explosions, the copies of the other phone's rockets (keys 22 and 23), the received
// rocket poses (key 24) and the same-phone hand-back of driving and rocket messages.
#include <charconv>

#include <glm/geometric.hpp>
#include <typeinfo>

#include "core/FollowRocketHooks.h"
#include "core/LocalTestKIRace.h"
#include "core/LocalTestMultiplayerRace.h"
#include "core/MapControllerHooks.h"
#include "core/MultiplayerRace.h"
#include "core/Race.h"
#include "core/RaceController.h"
#include "core/RaceUiHooks.h"
#include "core/RaceVehicle.h"
#include "core/SingleplayerRace.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "multiplayer/BluetoothConnector.h"
#include "multiplayer/Rocket_Following_Explosion.h"
#include "multiplayer/Rocket_Following_Generation.h"
#include "vehicles/Vehicle.h"

using MessageStructs::Keys;

namespace {

// The race id the same-phone test race stamps on its rockets.
constexpr int32_t kLocalTestRaceID = 12;
constexpr float kActorRocketLifetime_s = 6.0f;      // a launched rocket's object after its explosion
constexpr float kMultiplayerRocketLifetime_s = 3.0f;  // both rockets of a Bluetooth race

// Compares the object's run-time class, so unlike a dynamic_cast a class derived from T does not
// match. A null race gives false, which lets callers pass race_.get() unchecked.
template <class T>
bool isExactly(const Race* race) {
    return race != nullptr && typeid(*race) == typeid(T);
}

Connectivity::BluetoothConnector& connector() { return Connectivity::BluetoothConnector::Instance(); }

// The car object's pose; a car that is no scene component (a test fake) answers with its body.
glm::vec3 carPosition(const RaceVehicle& car) {
    // The cast goes sideways from the vehicle interface to the component base, so it succeeds only
    // for a car whose class derives from both.
    if (const auto* component = dynamic_cast<const engine::Component*>(&car))
        return component->object().transform().position();
    return car.GetRigidbodyPosition();
}
glm::quat carRotation(const RaceVehicle& car) {
    if (const auto* component = dynamic_cast<const engine::Component*>(&car))
        return component->object().transform().rotation();
    return car.GetRigidbodyRotation();
}

// Accepts null, since a dynamic_cast of null gives null, and the explosion command relies on that
// when no victim was found. A car that is not a Vehicle is left alone too.
void startRocketSpin(RaceVehicle* car) {
    if (auto* vehicle = dynamic_cast<Vehicle*>(car)) vehicle->physicsState.hasToStartRocketSpin = true;
}

// "<participant>_<instance>" split into its two numbers; false for any other shape.
bool splitRocketID(const std::string& id, int32_t& participant, int32_t& instance) {
    // "3_12" cuts at index 1, and the two parses must end exactly at the cut and at the end of the
    // text. "3_12x" fails because the second parse stops at the x, "1_2_3" because it stops at the
    // second underscore, and "_5" because the first part is empty. On false the first number may
    // already have been written.
    const auto cut = id.find('_');
    if (cut == std::string::npos) return false;
    const char* begin = id.data();
    const char* end = id.data() + id.size();
    auto a = std::from_chars(begin, begin + cut, participant);
    auto b = std::from_chars(begin + cut + 1, end, instance);
    return a.ec == std::errc() && a.ptr == begin + cut && b.ec == std::errc() && b.ptr == end;
}

// Rebuilds the text id from the two numbers a message carries, so 3 and 12 give "3_12" again. The
// rocket lookups and the pose table are keyed by this text, so it must match what splitRocketID
// takes apart.
std::string joinRocketID(int32_t participant, int32_t instance) {
    return std::to_string(participant) + "_" + std::to_string(instance);
}

}  // namespace

void RaceController::GenerateFollowRocket_AsActor(RaceParticipant& actor) {
    if (!race_ || actor.vehicle == nullptr) return;
    if (mapController == nullptr) {
        engine::Log::error("RaceController: no scene builder to make the rocket of participant {}", actor.ID);
        return;
    }
    // The target may be null when no opponent is found; the rocket is then still launched, with a
    // null aim.
    RaceParticipant* target = race_->FindClosestOpponentTo(actor, true);
    RaceVehicle* aim = target != nullptr ? target->vehicle : nullptr;
    RaceVehicle* car = actor.vehicle;
    // Shared by all the race types below. Sender, aim and controller are set before the rocket is
    // handed to the race, and null comes back when the scene builder made nothing, so callers must
    // test the result. It captures locals by reference and must not outlive this call.
    auto launch = [&](const std::string& id, const glm::vec3& position, const glm::quat& rotation,
                      bool asActor) -> FollowRocketHooks* {
        FollowRocketHooks* rocket =
            mapController->GenerateFollowRocket(id, position, rotation, asActor, kRocketHeightAboveActor);
        if (rocket == nullptr) return nullptr;
        rocket->SetSender(car);
        rocket->SetAim(aim);
        rocket->SetRaceController(this);
        return rocket;
    };

    // The branches test for the exact race class, so a further class derived from one of these
    // launches nothing until it gets a branch of its own.
    if (isExactly<SingleplayerRace>(race_.get()) || isExactly<LocalTestKIRace>(race_.get())) {
        if (FollowRocketHooks* rocket = launch(actor.GenerateNewRocketID(), carPosition(*car) + rocketSpawnPosDelta,
                                               carRotation(*car), true))
            race_->AddRocket(rocket);
    } else if (isExactly<MultiplayerRace>(race_.get())) {
        const auto& race = static_cast<const MultiplayerRace&>(*race_);
        // Drawn once and used for both the object and the message, because the other phone names
        // its copy, its poses and its explosion by this same id.
        const std::string id = actor.GenerateNewRocketID();
        FollowRocketHooks* rocket = launch(id, carPosition(*car) + rocketSpawnPosDelta, carRotation(*car), true);
        // Leaving here also skips the message, so the other phone makes no copy of a rocket that
        // does not exist on this one.
        if (rocket == nullptr) return;
        rocket->SetRaceID(race.id);
        race_->AddRocket(rocket);
        // The message carries the id as two numbers, and the receiver joins them again with
        // joinRocketID.
        int32_t participantPart = 0, instancePart = 0;
        splitRocketID(id, participantPart, instancePart);
        const auto enemies = race_->FindAllEnemies();
        // With no enemy in the race the aim goes out as -1.
        const int32_t aimID = enemies.empty() ? -1 : enemies.front()->ID;
        // The receiving phone compares actor.ID and the participant part of the rocket id with its
        // own record of the other player, and refuses the launch unless both match.
        connector().sendMessage(Keys::ROCKET_FOLLOWING_GENERATION,
                                MessageStructs::Rocket_Following_Generation(engine::Clock::Now(), race.id, participantPart,
                                                                            instancePart, actor.ID, aimID));
    } else if (isExactly<LocalTestMultiplayerRace>(race_.get())) {
        const std::string id = actor.GenerateNewRocketID();
        FollowRocketHooks* rocket = launch(id, carPosition(*car), carRotation(*car), true);
        if (rocket == nullptr) return;
        rocket->SetRaceID(kLocalTestRaceID);
        race_->AddRocket(rocket);
        // The copy plays the other phone's view of the same rocket; the table keeps the original.
        if (FollowRocketHooks* copy =
                launch(id, car->GetRigidbodyPosition() + rocketSpawnPosDelta, car->GetRigidbodyRotation(), false)) {
            copy->SetRaceID(kLocalTestRaceID);
            race_->AddRocket(copy);
        }
    }
}

// Makes a local copy for each valid launch message of the other phone. One fetch may bring several
// messages, so a refused one is skipped with continue and does not hold up those behind it.
void RaceController::Command_GenerateRocketFollow_AsBTEnemy() {
    const auto messages =
        connector().getMessagesOfType<MessageStructs::Rocket_Following_Generation>(Keys::ROCKET_FOLLOWING_GENERATION);
    if (messages.empty()) {
        engine::Log::error("Keine ROCKET_FOLLOWING_GENERATION Message im Nachrichtenspeicher vorhanden");
        return;
    }
    // This cast also admits classes derived from MultiplayerRace, where the sending side asks for
    // the exact class.
    auto* race = dynamic_cast<MultiplayerRace*>(race_.get());
    if (race == nullptr || mapController == nullptr) return;
    RaceParticipant* otherPlayer = race->FindHumanMultiplayerEnemy();
    for (const auto& message : messages) {
        // Rocket ids can repeat from one race to the next, so the race id is compared before the
        // rocket id is looked at.
        if (message.raceID != race->id) continue;
        const std::string id = joinRocketID(message.rocketID_AssignedParticipant, message.rocketID_RocketInstance);
        // Checked before anything is made: only the other phone's player launches there, under
        // its own number, each rocket once, and never more than a handful at a time.
        if (otherPlayer == nullptr || message.sender_ID != otherPlayer->ID ||
            message.rocketID_AssignedParticipant != message.sender_ID) {
            engine::Log::warning("BT: rocket {} of sender {} refused: not the other player's", id, message.sender_ID);
            continue;
        }
        // Both tests are needed: the set still remembers a copy that has exploded and left the
        // race, while the lookup finds any rocket in flight under this id. If copy "1_4" is gone
        // and its launch message comes again, the set alone refuses it.
        if (copiedRocketIDs_.count(id) != 0 || race->GetRocket(id) != nullptr) {
            engine::Log::warning("BT: rocket {} was already launched in this race; refused", id);
            continue;
        }
        // Counted afresh for each message, because this loop adds copies itself. With one place
        // left, the first of two new launches passes and the second is refused. Rockets launched
        // on this phone do not count.
        size_t copiesAlive = 0;
        for (const auto& [key, rocket] : race->rockets)
            if (auto* hooks = dynamic_cast<FollowRocketHooks*>(rocket); hooks != nullptr && hooks->IsEnemyCopy()) ++copiesAlive;
        if (copiesAlive >= kMaxRocketCopies) {
            engine::Log::warning("BT: rocket {} refused: {} copies are flying already", id, copiesAlive);
            continue;
        }
        RaceVehicle* senderCar = otherPlayer->vehicle;
        if (senderCar == nullptr) {
            engine::Log::warning("BT: rocket {} ignored: the other player has no car", id);
            continue;
        }
        // Recorded after the last check but before the object is made. A launch refused above
        // leaves no trace and may be tried again, while one whose object could not be made stays
        // used up.
        copiedRocketIDs_.insert(id);
        RaceParticipant* target = race->GetParticipantForID(message.aim_ID);
        // An unknown aim id, or one that names the sender's own car, leaves the copy without an
        // aim rather than turning it on its shooter.
        RaceVehicle* aim = target != nullptr && target->vehicle != senderCar ? target->vehicle : nullptr;
        // The launch message holds no pose, so the copy starts from where the sender's car is on
        // this phone at this moment. Later poses arrive through FetchLatestRocketFollowingStates.
        FollowRocketHooks* copy =
            mapController->GenerateFollowRocket(id, senderCar->GetRigidbodyPosition() + rocketSpawnPosDelta,
                                                senderCar->GetRigidbodyRotation(), false, kRocketHeightAboveActor);
        if (copy == nullptr) continue;
        copy->SetRaceController(this);
        copy->SetRaceID(race->id);
        copy->SetSender(senderCar);
        copy->SetAim(aim);
        race->AddRocket(copy);
    }
}

// Settles a rocket launched on this phone; a null victim means it missed. The local race types
// apply the whole result here, while a Bluetooth race also reports it so that the other phone can
// explode its copy.
void RaceController::ExplodeRocket_AsActor(FollowRocketHooks& rocket_Actor, RaceVehicle* victim) {
    if (!race_) return;
    const bool hit = victim != nullptr;
    const std::string id = rocket_Actor.GetRocketID();
    RaceParticipant* shooter = nullptr;
    RaceParticipant* victimParticipant = nullptr;
    for (const auto& participant : race_->Participants()) {
        // Shooter and victim are recognised by their car pointers. The null test keeps a rocket
        // without a sender from being credited to a participant without a car.
        if (participant->vehicle != nullptr && participant->vehicle == rocket_Actor.GetSender()) shooter = participant.get();
        if (hit && participant->vehicle == victim) victimParticipant = participant.get();
    }
    RaceUiHooks* ui = GetRaceUIController();
    if (shooter != nullptr && shooter->IsPlayer() && ui != nullptr) ui->ShowInfoText(hit ? "Hit enemy!" : "Missed enemy.");

    const bool local = isExactly<SingleplayerRace>(race_.get()) || isExactly<LocalTestKIRace>(race_.get());
    const bool localTestMulti = isExactly<LocalTestMultiplayerRace>(race_.get());
    if (local || localTestMulti) {
        // In the same-phone test, SendRocketInfoToEnemyOnSameDevice files poses under this id, so
        // the entry goes with the rocket.
        if (localTestMulti) latestRocketFollowingStatesBT.erase(id);
        if (hit) {
            startRocketSpin(victim);
            if (victimParticipant != nullptr && victimParticipant->IsPlayer() && ui != nullptr)
                ui->ShowInfoText("Got hit by a rocket!");
        }
        // Taken out of the race first, so that lookups no longer find the rocket while its object
        // lives on for the delay. RemoveRocket must leave the object itself alive, because the
        // next line still uses it.
        race_->RemoveRocket(id);
        if (mapController != nullptr) mapController->DeleteFollowRocketAfterSeconds(rocket_Actor, kActorRocketLifetime_s);
    } else if (auto* race = dynamic_cast<MultiplayerRace*>(race_.get()); race && isExactly<MultiplayerRace>(race)) {
        // The spin starts here at once; the other phone starts its own when the explosion message
        // reaches it.
        if (hit) startRocketSpin(victim);
        int32_t participantPart = 0, instancePart = 0;
        splitRocketID(id, participantPart, instancePart);
        RaceParticipant* player = race->FindPlayer();
        // A miss names nobody as its aim.
        const int32_t aimID = victimParticipant != nullptr ? victimParticipant->ID : -1;
        // The last field, hit, arrives as killed and decides whether the receiver looks for a
        // victim at all. The sender is this phone's player, or -1 if there is none.
        connector().sendMessage(Keys::ROCKET_FOLLOWING_EXPLOSION,
                                MessageStructs::Rocket_Following_Explosion(engine::Clock::Now(), race->id, participantPart,
                                                                           instancePart, player ? player->ID : -1, aimID,
                                                                           hit));
        race_->RemoveRocket(id);
        if (mapController != nullptr)
            mapController->DeleteFollowRocketAfterSeconds(rocket_Actor, kMultiplayerRocketLifetime_s);
    }
}

// The fallback for a copy whose explosion message stays away: it leaves the race and its object is
// deleted after the delay, with no spin and no info text. Should the message still come,
// Command_ExplodeRocketFollow_AsBTEnemy finds no copy and skips it.
void RaceController::ExplodeRocket_AsEnemyWhenNoBTMessageArrives(FollowRocketHooks& rocket_Enemy) {
    if (!isExactly<MultiplayerRace>(race_.get())) return;
    const std::string id = rocket_Enemy.GetRocketID();
    latestRocketFollowingStatesBT.erase(id);
    race_->RemoveRocket(id);
    if (mapController != nullptr) mapController->DeleteFollowRocketAfterSeconds(rocket_Enemy, kMultiplayerRocketLifetime_s);
}

void RaceController::Command_ExplodeRocketFollow_AsBTEnemy() {
    const auto messages =
        connector().getMessagesOfType<MessageStructs::Rocket_Following_Explosion>(Keys::ROCKET_FOLLOWING_EXPLOSION);
    if (messages.empty()) {
        engine::Log::error("Keine ROCKET_FOLLOWING_EXPLOSION Message im Nachrichtenspeicher vorhanden");
        return;
    }
    auto* race = dynamic_cast<MultiplayerRace*>(race_.get());
    if (race == nullptr) return;
    for (const auto& message : messages) {
        if (message.raceID != race->id) continue;
        const std::string id = joinRocketID(message.rocketID_AssignedParticipant, message.rocketID_RocketInstance);
        // Erased before the copy is looked up, so a pose left behind by a copy that is already
        // gone is cleared as well.
        latestRocketFollowingStatesBT.erase(id);
        auto* copy = dynamic_cast<FollowRocketHooks*>(race->GetRocket(id));
        // A copy that already timed out here: skip its message, but still explode the others of
        // this fetch (they were taken from the store and would otherwise never explode).
        if (copy == nullptr || !copy->IsEnemyCopy()) continue;
        if (message.killed) {
            RaceParticipant* victim = race->GetParticipantForID(message.aim_ID);
            RaceVehicle* car = victim != nullptr ? victim->vehicle : nullptr;
            // A rocket never hits the car that fired it, whatever the message says.
            if (car != nullptr && car == copy->GetSender()) {
                victim = nullptr;
                car = nullptr;
            }
            // The car may be null here, for an unknown victim or for the shooter's own car ruled
            // out above. The copy then still explodes, but nobody spins and no text is shown.
            startRocketSpin(car);
            // The explosion is given the hit car's recent mean velocity, or zero when there is no
            // car or it is not a Vehicle.
            const auto* vehicle = dynamic_cast<Vehicle*>(car);
            copy->VisuallyExplode(vehicle != nullptr ? vehicle->physicsState.velocity_meanRecent : glm::vec3(0.0f));
            RaceUiHooks* ui = GetRaceUIController();
            if (victim != nullptr && victim->IsPlayer() && ui != nullptr) ui->ShowInfoText("Got hit by a rocket!");
        } else {
            copy->VisuallyExplode(glm::vec3(0.0f));
        }
        // The copy pointer is used again on the next line, so removing the rocket from the race
        // must not destroy it.
        race->RemoveRocket(id);
        if (mapController != nullptr) mapController->DeleteFollowRocketAfterSeconds(*copy, kMultiplayerRocketLifetime_s);
    }
}

// Moves the received poses into the table that GetLatestRocketFollowingStateBT reads, keeping one
// pose per rocket: the one with the highest message number.
void RaceController::FetchLatestRocketFollowingStates() {
    auto* race = dynamic_cast<MultiplayerRace*>(race_.get());
    if (race == nullptr) return;
    for (const auto& message :
         connector().getMessagesOfType<MessageStructs::Rocket_Following_Data>(Keys::ROCKET_FOLLOWING_DATA)) {
        if (message.raceID != race->id) continue;
        const std::string id = joinRocketID(message.rocketID_AssignedParticpant, message.rocketID_RocketInstance);
        // Poses are kept only for copies flying here, and only plausible ones.
        auto* copy = dynamic_cast<FollowRocketHooks*>(race->GetRocket(id));
        if (copy == nullptr || !copy->IsEnemyCopy()) continue;
        // Position is measured from the world origin, and acceleration shares the limit for speed.
        // A value exactly at its limit still passes.
        if (glm::length(message.position) > kMaxRocketPoseDistance_m ||
            glm::length(message.velocity) > kMaxRocketPoseSpeed_mps ||
            glm::length(message.acceleration) > kMaxRocketPoseSpeed_mps) {
            engine::Log::warning("BT: implausible pose of rocket {} dropped", id);
            continue;
        }
        // With number 8 stored, an arriving 7 or a second 8 is ignored and a 9 replaces it, so
        // messages that arrive out of order cannot move the copy back.
        auto it = latestRocketFollowingStatesBT.find(id);
        if (it == latestRocketFollowingStatesBT.end())
            latestRocketFollowingStatesBT.emplace(id, message);
        else if (it->second.msgNr < message.msgNr)
            it->second = message;
    }
}

// Hands out a copy and leaves the entry in place, so asking twice without a new message gives the
// same pose. An empty result means that no pose is stored for this rocket.
std::optional<MessageStructs::Rocket_Following_Data> RaceController::GetLatestRocketFollowingStateBT(
    const std::string& rocketID) const {
    const auto it = latestRocketFollowingStatesBT.find(rocketID);
    if (it == latestRocketFollowingStatesBT.end()) return std::nullopt;
    return it->second;
}

// Plays the other phone's part on one device: the message comes back to this controller after the
// given delay, as if it had travelled. Without a human opponent in the race nothing is scheduled.
void RaceController::SendDrivingInfoToEnemyOnSameDevice(const MessageStructs::DrivingInfo02& msg, int64_t delay_ms) {
    if (!race_ || race_->FindHumanMultiplayerEnemy() == nullptr) return;
    // The controller may be destroyed before the delay is over, so the callback holds this
    // reference instead of the bare pointer and gives up when it yields null. The message is
    // captured by value for the same reason.
    const engine::ComponentRef<RaceController> self(this);
    // The timer takes seconds: 250 ms becomes 0.25, and dividing by 1000.0 keeps the fraction.
    engine().after(static_cast<double>(delay_ms) / 1000.0, [self, msg] {
        RaceController* controller = self.get();
        // Only a higher number replaces the stored message. With 5 stored, another 5 is dropped
        // and a 6 is taken, so differing delays cannot bring back an older state.
        if (controller == nullptr || controller->latestDrivingInfo.msgNr >= msg.msgNr) return;
        controller->latestDrivingInfo = msg;
        controller->drivingInfoCanBeFetched = true;
    });
}

// Reading lowers the flag but keeps the data, so a second call before the next message returns the
// same driving info.
MessageStructs::DrivingInfo02 RaceController::GetLatestDrivingInfo() {
    drivingInfoCanBeFetched = false;
    return latestDrivingInfo;
}

void RaceController::SendRocketInfoToEnemyOnSameDevice(const MessageStructs::Rocket_Following_Data& msg,
                                                       int64_t delay_ms) {
    if (!race_ || race_->FindHumanMultiplayerEnemy() == nullptr) return;
    const engine::ComponentRef<RaceController> self(this);
    engine().after(static_cast<double>(delay_ms) / 1000.0, [self, msg] {
        RaceController* controller = self.get();
        if (controller == nullptr) return;
        // Numbers count per rocket: compared across rockets, a second rocket in flight would
        // lose every pose to the first one's higher numbers.
        const std::string id = joinRocketID(msg.rocketID_AssignedParticpant, msg.rocketID_RocketInstance);
        auto& table = controller->latestRocketFollowingStatesBT;
        // The first pose of a rocket finds no entry and is stored whatever its number; after that
        // only higher numbers get through.
        if (auto it = table.find(id); it != table.end() && it->second.msgNr >= msg.msgNr) return;
        table[id] = msg;
        // Holds the pose accepted last, whichever rocket it belongs to, while the table keeps one
        // for each.
        controller->latestRocketData = msg;
    });
}
