// The scene's MapController seen through what the race controller asks of it. It forwards to the
// builder while the builder lives.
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
    FollowRocketHooks* GenerateFollowRocket(const std::string& ID, const glm::vec3& position,
                                            const glm::quat& rotation, bool asActor,
                                            float heightAboveActor) override;
    void DeleteFollowRocketAfterSeconds(FollowRocketHooks& rocket, float destroyAfter_s) override;

private:
    engine::ComponentRef<MapController> mapController_;
};
