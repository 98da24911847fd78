// The renderer's reference scene.
#include "engine/render/RenderTestScene.h"

#include <array>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/math/Constants.h"
#include "engine/math/Rotation.h"
#include "engine/render/Camera.h"
#include "engine/render/DebugDraw.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/RenderSettings.h"

namespace engine {
namespace {

// Builds a repeatable scene in which every position comes from constants and loop indices, with
// nothing random. buildRenderTestScene first resets the shared render settings, then places the
// camera, ground and four boxes that every variant has, then the optional smoke and debug line,
// and last the race scenery. The helpers above it make single boxes and merge many small parts
// into one mesh, so that a whole car or road is a single renderer.
SceneObject& addBox(Engine& engine, const char* name, glm::vec3 position, glm::vec3 size, glm::vec4 colour) {
    SceneObject& o = engine.createObject(name);
    o.transform().setPosition(position);
    o.addComponent<MeshRenderer>(makeBox(size), Material::make(colour));
    return o;
}

// About 400 triangles in a car's size: body, cabin, four wheels, merged into one mesh (one draw).
MeshPtr makeCarMesh(glm::u8vec4 paint) {
    // One body, one cabin and four wheels of eight boxes make 34 boxes, or 408 triangles at 12
    // each. The wheels are 0.7 high with centres at 0.35, so the car stands on y = 0 of its own
    // space.
    auto car = std::make_shared<Mesh>();
    car->name = "TestCar";
    auto place = [](glm::vec3 p) { return glm::translate(glm::mat4(1.0f), p); };
    car->append(*makeBox({1.8f, 0.6f, 4.2f}, paint), place({0.0f, 0.6f, 0.0f}));
    car->append(*makeBox({1.5f, 0.5f, 2.0f}, {40, 50, 60, 255}), place({0.0f, 1.15f, -0.3f}));
    for (int i = 0; i < 4; ++i) {
        // The low bit of i picks the side and i / 2 the axle: 0 and 1 are the pair at z = -1.35, 2
        // and 3 the pair at z = 1.35.
        const glm::vec3 at((i % 2 ? 0.9f : -0.9f), 0.35f, (i / 2 ? 1.35f : -1.35f));
        // Octagonal wheels: eight boxes turned about the axle keep the low-poly look.
        for (int k = 0; k < 8; ++k) {
            // The box turns about its own centre first and is then moved to the wheel's place; the
            // other order would swing it around the car's origin. Steps of 22.5 degrees reach
            // 157.5, and a half turn is enough because a box looks the same after 180.
            const glm::mat4 m = place(at) * glm::rotate(glm::mat4(1.0f), k * math::kPi / 8.0f, glm::vec3(1, 0, 0));
            car->append(*makeBox({0.3f, 0.7f, 0.28f}, {25, 25, 25, 255}), m);
        }
    }
    return car;
}

// The ring lies around the origin, starting at +z and turning towards +x. Each segment has six
// vertices of its own, as sharing them would blend the alternating greys; 720 segments give 4320
// vertices and 1440 triangles.
MeshPtr makeRingRoad(float radius, float width, int segments) {
    auto road = std::make_shared<Mesh>();
    road->name = "RingRoad";
    for (int i = 0; i < segments; ++i) {
        const float a0 = 2.0f * math::kPi * static_cast<float>(i) / static_cast<float>(segments);
        const float a1 = 2.0f * math::kPi * static_cast<float>(i + 1) / static_cast<float>(segments);
        const glm::vec3 d0(std::sin(a0), 0, std::cos(a0)), d1(std::sin(a1), 0, std::cos(a1));
        // Radius is the middle of the road: 60 with a width of 12 runs from 54 to 66.
        const glm::vec3 inner0 = d0 * (radius - width * 0.5f), outer0 = d0 * (radius + width * 0.5f);
        const glm::vec3 inner1 = d1 * (radius - width * 0.5f), outer1 = d1 * (radius + width * 0.5f);
        const glm::u8vec4 grey = i % 2 ? glm::u8vec4(70, 70, 75, 255) : glm::u8vec4(80, 80, 85, 255);
        // Raised 2 cm so the road does not flicker against a ground plane at the same height.
        const glm::vec3 lift(0, 0.02f, 0);
        // Two triangles, clockwise from above.
        for (const auto& tri : {std::array<glm::vec3, 3>{inner0, inner1, outer1}, std::array<glm::vec3, 3>{inner0, outer1, outer0}}) {
            glm::vec3 a = tri[0] + lift, b = tri[1] + lift, c = tri[2] + lift;
            glm::vec3 n = faceNormal(a, b, c);
            // A normal that points down means the corners run the wrong way round. Swapping two of
            // them reverses the winding, and the normal must be negated with it to stay in
            // agreement.
            if (n.y < 0.0f) {
                std::swap(b, c);
                n = -n;
            }
            for (const auto& p : {a, b, c}) {
                // The index is the vertex count before the push, so this line must come before the
                // next one.
                road->indices.push_back(static_cast<uint32_t>(road->vertices.size()));
                road->vertices.push_back({p, n, grey, {p.x, p.z}});
            }
        }
    }
    road->finish();
    return road;
}

}  // namespace

void buildRenderTestScene(Engine& engine, const RenderTestSceneOptions& options) {
    // Clears whatever an earlier scene set, so that results do not depend on what ran before. The
    // objects are simply added, so a second call in the same scene would double them.
    RenderSettings::reset();
    RenderSettings& settings = RenderSettings::current();
    const glm::vec3 fogColour(0.78f, 0.82f, 0.88f);
    settings.fog.enabled = options.fog;
    settings.fog.mode = FogMode::Linear;
    settings.fog.colour = fogColour;
    settings.fog.start = 15.0f;
    // The red box, about 10 m deep, is nearer than start and stays clear. The far box, about 147 m
    // deep, keeps (160 - 147) / 145, or roughly 0.09.
    settings.fog.end = 160.0f;

    SceneObject& cameraObject = engine.createObject("MainCamera");
    cameraObject.setTag("MainCamera");
    cameraObject.transform().setPosition({0.0f, 3.0f, -10.0f});
    // Target minus eye: the camera looks at the centre of the red box. The eye repeats the
    // position set above, so move both together.
    cameraObject.transform().setRotation(math::lookRotation(glm::vec3(0.0f, 1.0f, 0.0f) - glm::vec3(0.0f, 3.0f, -10.0f)));
    auto& camera = cameraObject.addComponent<Camera>();
    // The same colour as the fog, so distant objects fade into the background instead of standing
    // out as silhouettes.
    camera.background = glm::vec4(fogColour, 1.0f);
    camera.farClip = 600.0f;

    SceneObject& ground = engine.createObject("Ground");
    ground.addComponent<MeshRenderer>(makePlane({1000.0f, 1000.0f}, options.raceSized ? 40 : 4, {90, 140, 70, 255}),
                                      Material::make());

    addBox(engine, "RedBox", {0.0f, 1.0f, 0.0f}, glm::vec3(2.0f), {0.9f, 0.1f, 0.1f, 1.0f});
    addBox(engine, "BlueBox", {-5.0f, 1.0f, 6.0f}, glm::vec3(2.0f), {0.15f, 0.3f, 0.9f, 1.0f});
    addBox(engine, "YellowBox", {6.0f, 1.5f, 12.0f}, glm::vec3(3.0f), {0.95f, 0.85f, 0.15f, 1.0f});
    addBox(engine, "FarBox", {-20.0f, 4.0f, 140.0f}, glm::vec3(8.0f), {0.2f, 0.2f, 0.2f, 1.0f});

    if (options.particles) {
        SceneObject& smoke = engine.createObject("Smoke");
        smoke.transform().setPosition({3.0f, 0.2f, 2.0f});
        // Particles leave along the object's forward, so forward is turned straight up.
        smoke.transform().setRotation(math::lookRotation(glm::vec3(0, 1, 0)));
        auto& emitter = smoke.addComponent<ParticleEmitter>();
        // At 40 per second and 1.5 s of life about 60 particles are alive at once, well below the
        // default limit of 500.
        emitter.ratePerSecond = 40.0f;
        emitter.lifetime = 1.5f;
        emitter.speed = 1.5f;
        emitter.startSize = 0.4f;
        emitter.endSize = 1.2f;
        emitter.startColour = {0.95f, 0.95f, 0.95f, 0.8f};
        emitter.endColour = {0.8f, 0.8f, 0.8f, 0.0f};
    }
    if (options.debugLine) DebugDraw::line({-4.0f, 0.1f, -2.0f}, {4.0f, 0.1f, -2.0f}, {0.0f, 1.0f, 1.0f, 1.0f}, 3600.0f);

    // Anything that every variant needs must be added above this return.
    if (!options.raceSized) return;
    SceneObject& road = engine.createObject("RingRoad");
    road.addComponent<MeshRenderer>(makeRingRoad(60.0f, 12.0f, 720), Material::make());
    for (int i = 0; i < 120; ++i) {
        const float a = 2.0f * math::kPi * static_cast<float>(i) / 120.0f;
        const float r = i % 2 ? 70.0f : 50.0f;
        // The radius alternates with each box but the colour with each pair, so both the inner and
        // the outer row show both colours.
        addBox(engine, "Trackside", {std::sin(a) * r, 0.5f, std::cos(a) * r + 40.0f}, {0.8f, 1.0f, 0.8f},
               i % 4 < 2 ? glm::vec4(0.9f, 0.9f, 0.9f, 1.0f) : glm::vec4(0.85f, 0.2f, 0.1f, 1.0f));
    }
    const glm::u8vec4 paints[6] = {{200, 30, 30, 255}, {30, 90, 200, 255}, {240, 200, 40, 255},
                                   {40, 160, 60, 255}, {230, 120, 20, 255}, {150, 50, 170, 255}};
    for (int i = 0; i < 6; ++i) {
        SceneObject& car = engine.createObject("Car");
        // Two columns and three rows: cars 0 and 1 stand at z = 6, 2 and 3 at 11, 4 and 5 at 16.
        car.transform().setPosition({(i % 2 ? 2.5f : -2.5f), 0.0f, 4.0f + 5.0f * static_cast<float>(i / 2) + 2.0f});
        // The paint is stored in the vertices, so each car needs a mesh of its own.
        car.addComponent<MeshRenderer>(makeCarMesh(paints[i]), Material::make());
        SceneObject& exhaust = engine.createObject("Exhaust", &car);
        // A child of the car, so it moves along with it; 2.2 m back is just behind the body, which
        // ends at 2.1.
        exhaust.transform().setLocalPosition({0.5f, 0.3f, -2.2f});
        exhaust.transform().setLocalRotation(math::lookRotation(glm::vec3(0, 0.3f, -1)));
        auto& smoke = exhaust.addComponent<ParticleEmitter>();
        smoke.ratePerSecond = 30.0f;
        smoke.lifetime = 1.0f;
        smoke.startColour = {0.6f, 0.6f, 0.6f, 0.6f};
    }
}

}  // namespace engine
