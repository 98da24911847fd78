/*
 * Filters what the rocket body's trigger meets and hands the remaining solid hits to the rocket's
 * Explode.
 */
#include "vehicles/CrashDetector.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "vehicles/FollowRocket_Player.h"

void CrashDetector::registerCrashDetectorComponent() {
    engine::ComponentRegistry::add(kTypeName, [](engine::PropertyBag&) { return std::make_unique<CrashDetector>(); });
}

void CrashDetector::onTriggerEnter(engine::Collider& other) {
    FollowRocket_Player* flying = rocket.get();
    if (flying == nullptr || flying->alreadyExploded) return;
    if (other.isTrigger()) return;
    if (flying->IsPartOfShooter(other.object())) return;
    // No victim is named, so the explosion counts as a miss and gets no drift speed.
    flying->Explode(nullptr);
}
