#include "vehicles/ItemBoxMotion.h"

#include <cmath>
#include <memory>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"

void ItemBoxMotion::registerItemBoxMotionComponent() {
    engine::ComponentRegistry::add(kTypeName, [](engine::PropertyBag&) { return std::make_unique<ItemBoxMotion>(); });
}

void ItemBoxMotion::onStart() { restHeight_ = transform().localPosition().y; }

void ItemBoxMotion::onFrame() {
    // From the game clock: every box in step, paused with the game, the same picture for the same frame.
    const double t = engine::Engine::current().time().time;
    const float turn = static_cast<float>(std::fmod(t * kTurn_DEG_PER_S, 360.0));
    const float phase = static_cast<float>(std::fmod(t / kBobPeriod_S, 1.0)) * 6.2831853f;
    transform().setLocalRotation(engine::math::fromEuler(0.0f, turn, 0.0f));
    glm::vec3 p = transform().localPosition();
    p.y = restHeight_ + kBob_M * std::sin(phase);
    transform().setLocalPosition(p);
}
