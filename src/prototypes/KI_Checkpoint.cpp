/*
 * Reports a driver's arrival at this checkpoint to the map controller. onCreate looks the
 * controller up by its object's name, and onTriggerEnter then traces the collider's object to its
 * race participant and on to the vehicle. Entries and exits both pass through occupancy_, which
 * decides whether an entry is handled at all.
 */
#include "prototypes/KI_Checkpoint.h"

#include <typeinfo>

#include "core/MapController.h"
#include "core/RaceParticipant.h"
#include "core/TrackTriggerRules.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "prototypes/Test_KI.h"

// Passing null clears the target. It is held as a reference and resolved on each GetTarget call,
// so that result has to be checked for null.
void KI_Checkpoint::SetTarget(engine::SceneObject* object) { target = object ? object->ref() : engine::ObjectRef(); }

engine::SceneObject* KI_Checkpoint::GetTarget() const { return engine().resolve(target); }

void KI_Checkpoint::SetMapController(MapController* controller) {
    mapController = engine::ComponentRef<MapController>(controller);
}

// If the holder or its controller is not found, mapController is left as it was, and while it is
// empty entries are not reported.
void KI_Checkpoint::onCreate() {
    if (engine::SceneObject* holder = engine().find(IMapController::kObjectName))
        if (auto* found = holder->getComponent<MapController>()) SetMapController(found);
}

void KI_Checkpoint::onTriggerEnter(engine::Collider& other) {
    // Comes before the other tests so that occupancy_ sees every entry, just as it sees every
    // exit, even for objects that are ignored further down.
    if (!occupancy_.Enter(other.object())) return;
    MapController* controller = mapController.get();
    RaceParticipant* participant = TrackTriggerRules::participantOf(other.object());
    if (controller == nullptr || participant == nullptr || participant->vehicle.get() == nullptr) return;
    // Only the rule-based driver itself; its subclasses have routes of their own.
    auto* car = dynamic_cast<Test_KI*>(participant->vehicle.get());
    // The cast alone would also accept subclasses, so the exact dynamic type is compared as well.
    if (car == nullptr || typeid(*car) != typeid(Test_KI)) return;
    controller->KIVehicleInCheckpoint(*car, index);
}

void KI_Checkpoint::onTriggerExit(engine::Collider& other) { occupancy_.Exit(other.object()); }

void KI_Checkpoint::registerComponent() {
    // The factory builds a checkpoint from scene properties, using the second argument where one
    // is absent. The index reported on entry and the target are not read here, so they have to be
    // set separately.
    engine::ComponentRegistry::add("KI_Checkpoint", [](engine::PropertyBag& bag) {
        auto c = std::make_unique<KI_Checkpoint>();
        c->changeOptionAllowedHere = bag.getBool("changeOptionAllowedHere", true);
        c->maxSpeed = bag.getFloat("maxSpeed", 0.0f);
        c->biasStrength = bag.getFloat("biasStrength", 1.0f);
        c->strengthTarget = bag.getFloat("strengthTarget", 1.0f);
        c->strengthIdealLine = bag.getFloat("strengthIdealLine", 1.0f);
        c->strengthRadar = bag.getFloat("strengthRadar", 1.0f);
        c->driftMultiplier = bag.getFloat("driftMultiplier", 1.0f);
        return c;
    });
}
