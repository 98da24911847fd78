#include "vehicles/CameraRig.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "vehicles/CameraShaker.h"
#include "vehicles/CameraTilter.h"
#include "vehicles/MainCameraControl.h"

namespace CameraRig {

MainCameraControl& Build(engine::SceneObject& mainCamera) {
    auto& engine = engine::Engine::current();
    auto& tilting = engine.createObject("Tilting", &mainCamera);
    tilting.addComponent<CameraTilter>();
    auto& actual = engine.createObject("ActualCamera", &tilting);
    actual.addComponent<CameraShaker>();
    auto& camera = actual.addComponent<engine::Camera>();
    camera.fieldOfView = kFieldOfView_DEG;
    camera.farClip = kFarClip;
    camera.skyGradient = true;
    actual.addComponent<engine::AudioListener>();  // the car sounds are heard from where they are seen
    // Added last: it looks up the tilter and the shaker when it is created.
    return mainCamera.addComponent<MainCameraControl>();
}

}  // namespace CameraRig
