#include "vehicles/CollisionDetector.h"

#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collision.h"
#include "vehicles/DrivingTime.h"
#include "vehicles/VehicleBaseControl.h"

namespace {
bool isWall(const engine::Collision& collision) {
    // Looked up each time: the layer table belongs to the running engine.
    const int wallLayer = engine::Layers::nameToLayer("WallPhysical");
    return wallLayer >= 0 && collision.object().layer() == wallLayer;
}
}  // namespace

void CollisionDetector::onContactBegin(const engine::Collision& collision) {
    if (!vehicle || !isWall(collision)) return;
    auto& s = vehicle->physicsState;
    ++s.wallContactCount;
    s.hasWallCollisionDirect = true;
    s.wallCollisionDirect_TimeStart = DrivingTime::Now();
    s.wallCollisionDirect_TimeEnd = -1;
}

void CollisionDetector::onContactEnd(const engine::Collision& collision) {
    if (!vehicle || !isWall(collision)) return;
    auto& s = vehicle->physicsState;
    // Sliding from one wall section onto the next ends one contact while another goes on.
    if (s.wallContactCount > 0) --s.wallContactCount;
    if (s.wallContactCount > 0) return;
    s.hasWallCollisionDirect = false;
    s.wallCollisionDirect_TimeStart = -1;
    s.wallCollisionDirect_TimeEnd = DrivingTime::Now();
}

RaceParticipant* CollisionDetector::GetRaceParticipant() const { return vehicle ? vehicle->GetRaceParticipant() : nullptr; }
