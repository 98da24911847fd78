// Forwarding from the race controller to the scene builder.
#include "core/MapControllerAdapter.h"

#include "core/MapController.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "multiplayer/BluetoothConnectionHooks.h"

// Each call looks the builder up again through a component reference. Once the builder is gone,
// void calls do nothing and calls that return an object give null, so callers must be ready for
// null. No state is kept here besides that reference; the link object is read from the builder's
// own field after the builder has searched for it.
MapControllerAdapter::MapControllerAdapter(MapController* mapController) : mapController_(mapController) {}

BluetoothConnectionHooks* MapControllerAdapter::InitConnectivity() {
    // Held in a local so that the test, the search and the field read below all use the same
    // builder.
    MapController* builder = mapController_.get();
    if (builder == nullptr) return nullptr;
    builder->InitConnectivity();
    IRaceLink* link = builder->bluetoothConnection.get();
    // The cast of a null link is null too, so the error below is logged only when a link object
    // was found but is of another class.
    auto* connection = dynamic_cast<BluetoothConnectionHooks*>(link);
    if (link != nullptr && connection == nullptr)
        engine::Log::error("BluetoothConnection answers no connection state; the race runs without the link");
    return connection;
}

void MapControllerAdapter::DestroyRace(Race& race) {
    if (MapController* builder = mapController_.get()) builder->DestroyRace(race);
}

void MapControllerAdapter::RespawnPlayerToPosRot(RaceParticipant& participant, const glm::vec3& position,
                                                 const glm::quat& rotation) {
    if (MapController* builder = mapController_.get()) builder->RespawnPlayerToPosRot(participant, position, rotation);
}

void MapControllerAdapter::RespawnParticipantPositionToStart(RaceParticipant& participant) {
    if (MapController* builder = mapController_.get()) builder->RespawnParticipantPositionToStart(participant);
}

FollowRocketHooks* MapControllerAdapter::GenerateFollowRocket(const std::string& ID, const glm::vec3& position,
                                                              const glm::quat& rotation, bool asActor,
                                                              float heightAboveActor) {
    MapController* builder = mapController_.get();
    // The same null stands for a missing builder and for a rocket the builder could not make.
    if (builder == nullptr) return nullptr;
    return builder->GenerateFollowRocket(ID, position, rotation, asActor, heightAboveActor);
}

void MapControllerAdapter::DeleteFollowRocketAfterSeconds(FollowRocketHooks& rocket, float destroyAfter_s) {
    if (MapController* builder = mapController_.get()) builder->DeleteFollowRocketAfterSeconds(rocket, destroyAfter_s);
}
