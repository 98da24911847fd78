// The race camera's rig on the scene object "MainCamera": the object gets MainCameraControl,
// its child "Tilting" a CameraTilter, and that child's child "ActualCamera" the CameraShaker and
// the rendering camera with the audio listener.
#pragma once

namespace engine {
class SceneObject;
}
class MainCameraControl;

namespace CameraRig {

constexpr float kFieldOfView_DEG = 60.0f;  // vertical
constexpr float kFarClip = 1500.0f;        // metres: the far side of the largest track

MainCameraControl& Build(engine::SceneObject& mainCamera);

}  // namespace CameraRig
