// Scene gathering shared by every backend.
#include "engine/render/Renderer.h"

#include <algorithm>
#include <array>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/PostProcessVolume.h"

namespace engine {
namespace {

using Planes = std::array<glm::vec4, 6>;

// Gathers what the main camera sees into a RenderFrame and runs the end of each frame. gather
// takes six planes from the view-projection matrix, drops meshes whose bounding sphere lies
// outside one of them, and sorts the rest into opaque and transparent lists. onFrameEnd then
// draws, captures, presents and ages the debug overlays, in that order. The frame borrows the
// emitters, debug lists and interface list by raw pointer, so it is good only while those live.
Planes frustumPlanes(const glm::mat4& m) {
    // glm indexes by column first, so a row is collected across the four columns.
    auto row = [&](int i) { return glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    // A point is inside when -w <= x <= w, and w + x >= 0 is row 3 plus row 0; y and z follow the
    // same way. The normals therefore point inwards.
    Planes p = {row(3) + row(0), row(3) - row(0), row(3) + row(1), row(3) - row(1), row(3) + row(2), row(3) - row(2)};
    // With unit normals the plane equation gives a true distance, which can be compared with a
    // radius.
    for (auto& plane : p) plane /= glm::length(glm::vec3(plane));
    return p;
}

// Errs towards drawing: a sphere near a corner of the view can pass all six tests and still be out
// of sight.
bool sphereVisible(const Planes& planes, const glm::vec3& centre, float radius) {
    for (const auto& plane : planes)
        if (glm::dot(glm::vec3(plane), centre) + plane.w < -radius) return false;
    return true;
}

}  // namespace

// The matrices and camera vectors keep their old values, so check hasCamera before using them.
void RenderFrame::clear() {
    opaque.clear();
    transparent.clear();
    emitters.clear();
    culled = 0;
    particleCount = 0;
    hasCamera = false;
}

Renderer::Renderer() { DebugDraw::clear(); }

std::optional<Image> Renderer::takeCapture() {
    std::optional<Image> out;
    // Swapping leaves captured_ empty; moving from it would leave it holding a moved-from image,
    // and a second call would return that.
    out.swap(captured_);
    return out;
}

void Renderer::gather(Engine& engine, RenderFrame& frame) const {
    frame.clear();
    frame.viewport = screenSize();
    frame.settings = RenderSettings::current();
    frame.lines = &DebugDraw::lines();
    frame.texts = &DebugDraw::texts();
    const UiDrawSource* uiSource = engine.findSystem<UiDrawSource>();
    frame.ui = uiSource ? uiSource->uiDrawList() : nullptr;

    const auto* volume = engine.findComponent<PostProcessVolume>();
    // Only the one volume found is asked: if its colourAdjustments is false the picture stays
    // unadjusted, and no other volume is tried.
    frame.colourAdjustment = volume && volume->colourAdjustments ? ColourAdjustment::make(volume->contrast, volume->saturation) : ColourAdjustment{};

    const Camera* camera = Camera::main(engine);
    // A viewport without height would divide by zero in the aspect ratio. The overlays and
    // interface are already set, so they remain available without a camera.
    if (!camera || frame.viewport.x <= 0 || frame.viewport.y <= 0) {
        frame.clearColour = glm::vec4(0, 0, 0, 1);
        return;
    }
    frame.hasCamera = true;
    const float aspect = static_cast<float>(frame.viewport.x) / static_cast<float>(frame.viewport.y);
    frame.view = camera->viewMatrix();
    frame.projection = camera->projectionMatrix(aspect);
    frame.viewProjection = frame.projection * frame.view;
    frame.cameraPosition = camera->transform().position();
    frame.cameraForward = camera->transform().forward();
    frame.clearColour = glm::vec4(frame.colourAdjustment.apply(glm::clamp(glm::vec3(camera->background), 0.0f, 1.0f)),
                                  camera->background.w);
    frame.skyGradient = camera->skyGradient;

    const Planes planes = frustumPlanes(frame.viewProjection);
    for (MeshRenderer* r : engine.findComponents<MeshRenderer>()) {
        const MeshPtr& mesh = r->mesh();
        if (!mesh || mesh->indices.empty()) continue;
        // A shift by 32 or more is undefined, so the layer wraps: 33 tests bit 1.
        if (!(camera->cullingMask & (1u << (r->object().layer() & 31)))) continue;
        DrawItem item;
        item.model = r->transform().localToWorld();
        const glm::vec3 centre = glm::vec3(item.model * glm::vec4(mesh->boundsCentre(), 1.0f));
        // The column lengths are the scales of the axes, and the largest keeps the sphere around
        // the mesh: radius 1 scaled by (1, 3, 2) becomes 3.
        const float scale = std::max({glm::length(glm::vec3(item.model[0])), glm::length(glm::vec3(item.model[1])),
                                      glm::length(glm::vec3(item.model[2]))});
        if (!sphereVisible(planes, centre, mesh->boundsRadius() * scale)) {
            ++frame.culled;
            continue;
        }
        item.mesh = mesh;
        item.material = r->sharedMaterial();
        item.viewDepth = glm::dot(centre - frame.cameraPosition, frame.cameraForward);
        (item.material->transparent() ? frame.transparent : frame.opaque).push_back(std::move(item));
    }
    // Fewer state changes: one texture, then one material, after another.
    std::sort(frame.opaque.begin(), frame.opaque.end(), [](const DrawItem& a, const DrawItem& b) {
        const auto* ta = a.material->texture.get();
        const auto* tb = b.material->texture.get();
        // std::less orders unrelated pointers consistently, which a plain < does not promise and
        // std::sort needs.
        if (ta != tb) return std::less<>()(ta, tb);
        if (a.material != b.material) return std::less<>()(a.material.get(), b.material.get());
        return a.viewDepth < b.viewDepth;  // near first: hidden fragments fail the depth test early
    });
    // Blending needs the farther surface drawn first, so depth alone decides here and materials
    // are not grouped.
    std::sort(frame.transparent.begin(), frame.transparent.end(),
              [](const DrawItem& a, const DrawItem& b) { return a.viewDepth > b.viewDepth; });

    // Emitters are not tested against the view planes, and those skipped here do not add to
    // culled.
    for (const ParticleEmitter* e : engine.findComponents<ParticleEmitter>()) {
        if (e->particleCount() == 0) continue;
        if (!(camera->cullingMask & (1u << (e->object().layer() & 31)))) continue;
        frame.emitters.push_back(e);
        frame.particleCount += e->particleCount();
    }
}

void Renderer::onFrameEnd(Engine& engine) {
    // A requested capture forces this one frame to be gathered and drawn even while drawing is
    // switched off.
    if (drawsFrames_ || captureRequested_) {
        gather(engine, frame_);
        draw(frame_);
    }
    // Counts every frame end, including those where nothing was drawn.
    ++framesDrawn_;
    if (captureRequested_) {
        // One request gets one attempt: if the backend returns nothing, the request is not
        // repeated, and an earlier picture not yet taken is replaced.
        captureRequested_ = false;
        captured_ = capture();
    }
    // Comes after the capture, because a buffer swap may leave the drawn picture unreadable.
    present(engine);
    // Unscaled time, so overlays still expire while the game is paused.
    DebugDraw::endFrame(engine.time().unscaledDeltaTime);
}

}  // namespace engine
