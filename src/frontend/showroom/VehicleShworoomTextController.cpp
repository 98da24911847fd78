/*
 * Passes text, visibility, position and yaw on to the two car labels, skipping each reference that
 * is not set, so one label can work without the other.
 */
#include "frontend/showroom/VehicleShworoomTextController.h"

#include "engine/core/SceneObject.h"
#include "engine/math/Rotation.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

void setActive(const engine::ObjectRef& ref, bool on) {
    if (auto* o = ref.get()) o->setActive(on);
}

// Replaces the whole local position, so the two height methods also move a label sideways and in
// depth.
void setLocal(engine::RectTransform* rect, glm::vec3 position) {
    if (rect) rect->object().transform().setLocalPosition(position);
}

}  // namespace

void VehicleShworoomTextController::SetVehicleText(const std::string& mainPlayerText, const std::string& enemyText) {
    if (vehicleTextMainPlayer) vehicleTextMainPlayer->setText(mainPlayerText);
    if (vehicleTextEnemy) vehicleTextEnemy->setText(enemyText);
}

void VehicleShworoomTextController::ShowVehicleText() {
    setActive(vehicleTextMainPlayerGo, true);
    setActive(vehicleTextEnemyGo, true);
}

void VehicleShworoomTextController::HideVehicleText() {
    setActive(vehicleTextMainPlayerGo, false);
    setActive(vehicleTextEnemyGo, false);
}

void VehicleShworoomTextController::AdjustMainPlayerTextHeight(glm::vec3 position) {
    setLocal(canvasRectTransformMainPlayer.get(), position);
}

void VehicleShworoomTextController::AdjustEnemyTextHeight(glm::vec3 position) {
    setLocal(canvasRectTransformEnemy.get(), position);
}

// The share is a part of a full turn: 0.25 gives 90 + 180 = 270 degrees. It may grow past 1, since
// 1.25 gives 630 degrees, which is the same heading.
void VehicleShworoomTextController::SetRotationShare(float share) {
    for (engine::RectTransform* rect : {canvasRectTransformMainPlayer.get(), canvasRectTransformEnemy.get()}) {
        if (!rect) continue;
        auto& t = rect->object().transform();
        glm::vec3 euler = engine::math::toEuler(t.localRotation());  // degrees; x and z are kept
        euler.y = share * 360.0f + 180.0f;
        t.setLocalRotation(engine::math::fromEuler(euler));
    }
}
