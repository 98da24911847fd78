// The rules the track's trigger elements share for telling which race participant a collider
// entering them belongs to, and for finding the scene's map controller.
#pragma once

class IMapController;
class RaceParticipant;
namespace engine {
class SceneObject;
}

class TrackTriggerRules {
public:
    static constexpr const char* kVehicleTag = "Vehicle";

    // The participant of the car whose collider sits on `colliderObject`: the collider's object is
    // tagged "Vehicle" and its parent carries the car control. Null for anything else.
    static RaceParticipant* participantOf(const engine::SceneObject& colliderObject);

    // The map controller on the active scene object named "MapController", if there is one.
    static IMapController* findMapController();
};
