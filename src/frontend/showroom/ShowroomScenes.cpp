#include "frontend/showroom/ShowroomScenes.h"

#include <cmath>

#include "core/GameLayers.h"
#include "core/MapDatabase.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Rotation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/MeshRenderer.h"
#include "frontend/showroom/SphericalCam.h"

namespace {

// Each track's colours: its ground, the stage, the stage's rim and props, and the sky.
struct Palette {
    glm::vec4 ground, stage, rim, prop, sky;
};

Palette paletteFor(const std::string& track) {
    if (track == "Alpha_Map_006")  // Dusty Desert: sand, red rock
        return {{0.80f, 0.66f, 0.44f, 1}, {0.55f, 0.40f, 0.28f, 1}, {0.90f, 0.55f, 0.25f, 1}, {0.62f, 0.33f, 0.20f, 1}, {0.86f, 0.78f, 0.62f, 1}};
    if (track == "Alpha_Map_007")  // Misty Port: harbour water, concrete, crates
        return {{0.20f, 0.36f, 0.48f, 1}, {0.52f, 0.55f, 0.58f, 1}, {0.95f, 0.75f, 0.15f, 1}, {0.70f, 0.30f, 0.20f, 1}, {0.62f, 0.68f, 0.74f, 1}};
    if (track == "Alpha_Map_008")  // Brisa's Circuit: asphalt, kerbs
        return {{0.32f, 0.55f, 0.30f, 1}, {0.30f, 0.31f, 0.34f, 1}, {0.85f, 0.15f, 0.15f, 1}, {0.92f, 0.92f, 0.92f, 1}, {0.55f, 0.72f, 0.90f, 1}};
    if (track == "Alpha_Map_009")  // Pellu's Circuit: evening, blue kerbs
        return {{0.26f, 0.45f, 0.28f, 1}, {0.28f, 0.28f, 0.32f, 1}, {0.20f, 0.45f, 0.90f, 1}, {0.95f, 0.95f, 0.95f, 1}, {0.80f, 0.62f, 0.55f, 1}};
    // Northern Hills and anything else: meadow, light stone
    return {{0.36f, 0.58f, 0.30f, 1}, {0.62f, 0.60f, 0.56f, 1}, {0.96f, 0.47f, 0.08f, 1}, {0.30f, 0.45f, 0.25f, 1}, {0.60f, 0.75f, 0.88f, 1}};
}

glm::u8vec4 bytes(glm::vec4 c) { return glm::u8vec4(glm::clamp(c, 0.0f, 1.0f) * 255.0f + 0.5f); }

engine::SceneObject& box(engine::Scene& scene, engine::SceneObject* parent, const std::string& name, glm::vec3 size,
                         glm::vec3 position, glm::vec4 colour) {
    auto& o = scene.createObject(name);
    if (parent) o.setParent(parent, false);
    o.transform().setLocalPosition(position);
    o.addComponent<engine::MeshRenderer>(engine::makeBox(size, bytes(colour)), engine::Material::make());
    return o;
}

}  // namespace

void ShowroomScenes::Build(engine::Scene& scene, const std::string& track) {
    const Palette p = paletteFor(track);
    auto& ground = scene.createObject("ShowroomGround");
    ground.transform().setLocalPosition({0.0f, -0.6f, 0.0f});
    ground.addComponent<engine::MeshRenderer>(engine::makePlane({160.0f, 160.0f}, 1, bytes(p.ground)), engine::Material::make());

    // The stage: a low octagon of boxes with a bright rim, the car stands on its top at y 0.
    auto& stage = box(scene, nullptr, kStageName, {7.0f, 0.6f, 7.0f}, {0.0f, -0.3f, 0.0f}, p.stage);
    auto& turned = box(scene, &stage, "StageTurned", {7.0f, 0.6f, 7.0f}, {0.0f, 0.0f, 0.0f}, p.stage);
    turned.transform().setLocalRotation(glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0)));
    // The showroom car's wheel probes look for driveable ground: the stage is that ground.
    const int driveable = GameLayers::kDriveableGround;
    for (engine::SceneObject* part : {&stage, &turned}) {
        part->addComponent<engine::BoxCollider>(glm::vec3(7.0f, 0.6f, 7.0f));
        part->setLayer(driveable);
    }
    box(scene, &stage, "Rim", {7.6f, 0.2f, 7.6f}, {0.0f, -0.25f, 0.0f}, p.rim);

    // Props around the stage in the track's colours, so each showroom reads as its track.
    for (int i = 0; i < 8; ++i) {
        const float a = static_cast<float>(i) * 0.785398f + 0.39f;
        const float r = 11.0f + 3.0f * static_cast<float>(i % 3);
        const float h = 1.0f + 0.8f * static_cast<float>((i * 5) % 4);
        box(scene, nullptr, "Prop" + std::to_string(i), {1.4f, h, 1.4f}, {r * std::sin(a), h / 2.0f - 0.6f, r * std::cos(a)},
            i % 2 ? p.prop : p.rim);
    }

    // Shown while the reversed direction is chosen: two arrow signs on the stage's corners, low
    // enough that the orbiting camera always sees the car over them.
    auto& signs = scene.createObject(kReverseSignsName);
    for (int side = -1; side <= 1; side += 2) {
        auto& post = box(scene, &signs, side < 0 ? "SignLeft" : "SignRight", {0.1f, 0.7f, 0.1f},
                         {3.1f * static_cast<float>(side), 0.35f, 3.1f}, {0.9f, 0.9f, 0.9f, 1});
        box(scene, &post, "Board", {0.8f, 0.45f, 0.06f}, {0.0f, 0.6f, 0.0f}, {0.85f, 0.12f, 0.10f, 1});
        box(scene, &post, "Arrow", {0.45f, 0.1f, 0.08f}, {0.0f, 0.6f, 0.0f}, {1, 1, 1, 1});
    }
    signs.setActive(false);

    auto& camera = scene.createObject(kCameraName);
    // Close enough that the car fills about a quarter of the picture's width between the panels.
    const glm::vec3 eye(0.0f, 2.5f, -7.6f), target(0.0f, kCarTarget_m, 0.0f);
    camera.transform().setLocalPosition(eye);
    camera.transform().setLocalRotation(engine::math::lookRotation(target - eye));
    camera.addComponent<engine::Camera>().background = p.sky;
    camera.addComponent<engine::AudioListener>();
    camera.addComponent<SphericalCam>().target = target;
}

void ShowroomScenes::Register() {
    for (const MapInformation& info : MapDatabase::GetAllMapInformations()) {
        if (info.mapShowroomName.empty() || engine::SceneRegistry::has(info.mapShowroomName)) continue;
        const std::string track = info.mapInternalName;
        engine::SceneRegistry::add(info.mapShowroomName, [track](engine::Scene& scene) { Build(scene, track); });
    }
}
