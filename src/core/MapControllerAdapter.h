// The scene's MapController seen through what the race controller asks of it. It forwards to the
// builder while the builder lives; rocket objects are not made until the rockets exist.
#pragma once

#include "core/MapControllerHooks.h"
#include "engine/core/ObjectRef.h"

class MapController;

class MapControllerAdapter : public MapControllerHooks {
public:
    explicit MapControllerAdapter(MapController* mapController);

    BluetoothConnectionHooks* InitConnectivity() override;
    void DestroyRace(Race& race) override;
    void RespawnPlayerToPosRot(RaceParticipant& participant, const glm::vec3& position,
                               const glm::quat& rotation) override;
    void RespawnParticipantPositionToStart(RaceParticipant& participant) override;
    // Logs an error and makes nothing: the rocket objects are not part of the game yet.
    FollowRocketHooks* GenerateFollowRocket(const std::string& ID, const glm::vec3& position,
                                            const glm::quat& rotation, bool asActor,
                                            float heightAboveActor) override;
    void DeleteFollowRocketAfterSeconds(FollowRocketHooks& rocket, float destroyAfter_s) override;

private:
    engine::ComponentRef<MapController> mapController_;
};
