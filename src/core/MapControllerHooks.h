// What the race controller asks of the scene builder that wired it (the MapController): the link
// object, respawns, removing the cars of a race, and making and removing rocket objects.
#pragma once

#include <string>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

class BluetoothConnectionHooks;
class FollowRocketHooks;
class Race;
class RaceParticipant;

class MapControllerHooks {
public:
    virtual ~MapControllerHooks() = default;

    // Finds the link object (BluetoothConnectionHooks::Find), keeps it for the build task and
    // returns it; null when it is missing (logged).
    virtual BluetoothConnectionHooks* InitConnectivity() = 0;
    virtual void DestroyRace(Race& race) = 0;
    virtual void RespawnPlayerToPosRot(RaceParticipant& participant, const glm::vec3& position,
                                       const glm::quat& rotation) = 0;
    // At the grid slot whose number is the participant's ID.
    virtual void RespawnParticipantPositionToStart(RaceParticipant& participant) = 0;
    // A rocket object heightAboveActor metres above position: the launching side when asActor,
    // else the copy of the other phone's rocket. Null when it could not be made.
    virtual FollowRocketHooks* GenerateFollowRocket(const std::string& ID, const glm::vec3& position,
                                                    const glm::quat& rotation, bool asActor,
                                                    float heightAboveActor) = 0;
    virtual void DeleteFollowRocketAfterSeconds(FollowRocketHooks& rocket, float destroyAfter_s) = 0;
};
