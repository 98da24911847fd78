/*
 * Flies the main camera by keys after taking it over once, at the first late frame that finds it.
 * The position lives in the camera's own transform, while yaw and pitch are kept here. They are
 * written as the whole rotation every frame, with or without input.
 */
#include "prototypes/EditorFreeCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/math/Rotation.h"
#include "vehicles/MainCameraControl.h"

void EditorFreeCamera::onLateFrame() {
    engine::SceneObject* camera = engine().find(MainCameraControl::kObjectName);
    if (camera == nullptr) return;
    engine::Transform& t = camera->transform();
    if (!taken_) {
        // The race camera would pull the view back to the car every frame.
        if (auto* control = camera->getComponent<MainCameraControl>()) control->setEnabled(false);
        const glm::vec3 forward = t.rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
        // Keeps the heading of the race camera: a forward of (1, 0, 0) gives 90 degrees. Its pitch
        // is not taken over.
        yaw_deg_ = glm::degrees(std::atan2(forward.x, forward.z));
        t.setPosition(t.position() + glm::vec3(0.0f, startLift_m, 0.0f) - forward * 20.0f);
        taken_ = true;
    }
    const engine::Input* input = engine().findSystem<engine::Input>();
    // Unscaled, so the camera still flies while game time is slowed or stopped.
    const float dt = engine().time().unscaledDeltaTime;
    if (input != nullptr) {
        const auto axis = [&](engine::Key plus, engine::Key minus) {
            return (input->getKey(plus) ? 1.0f : 0.0f) - (input->getKey(minus) ? 1.0f : 0.0f);
        };
        const float fast = input->getKey(engine::Key::LeftShift) ? 4.0f : 1.0f;
        yaw_deg_ += axis(engine::Key::L, engine::Key::J) * turnRate_degs * dt;
        pitch_deg = std::clamp(pitch_deg + axis(engine::Key::G, engine::Key::T) * turnRate_degs * dt, -80.0f, 89.0f);
        const float yaw = glm::radians(yaw_deg_);
        // Level whatever the pitch, so flying ahead while looking down keeps the height.
        const glm::vec3 ahead(std::sin(yaw), 0.0f, std::cos(yaw));
        const glm::vec3 move = ahead * axis(engine::Key::I, engine::Key::K) + glm::vec3(0, 1, 0) * axis(engine::Key::O, engine::Key::U);
        t.setPosition(t.position() + move * speed_ms * fast * dt);
    }
    t.setRotation(engine::math::fromEuler(pitch_deg, yaw_deg_, 0.0f));
}
