// Template-file factories of the render components.
#include "engine/render/RenderComponents.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshAssets.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/PostProcessVolume.h"

namespace engine {
namespace {

// Turns the property bag of a template into render components. Each factory builds one component,
// copies the properties over its defaults and hands it to the caller as the sole owner. The JSON
// readers accept null as "use the fallback" and reject a malformed value through fail, which
// throws a ResourceError that begins with the bag's context; the half-built component is then
// freed by its unique_ptr. Nothing here runs until registerRenderComponents has tied the factories
// to their type names.
[[noreturn]] void fail(const PropertyBag& p, const std::string& what) {
    throw ResourceError(p.context() + ": " + what);
}

glm::vec2 readVec2(PropertyBag& p, std::string_view name, glm::vec2 fallback) {
    const auto& v = p.getJson(name);
    if (v.is_null()) return fallback;
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
        fail(p, "property \"" + std::string(name) + "\" must be an array of 2 numbers");
    return {v[0].get<float>(), v[1].get<float>()};
}

// [r, g, b] or [r, g, b, a], 0..1.
glm::vec4 readColour(PropertyBag& p, std::string_view name, glm::vec4 fallback) {
    // An omitted alpha becomes 1, not the fallback's alpha: an emitter's endColour defaults to
    // alpha 0, but writing [1, 1, 1] makes its particles end opaque.
    const auto& v = p.getJson(name);
    if (v.is_null()) return fallback;
    // The array and size tests come first, so the indexing below stays in range; v[3] is read only
    // when there are four entries.
    const bool ok = v.is_array() && (v.size() == 3 || v.size() == 4) &&
                    std::all_of(v.begin(), v.end(), [](const auto& x) { return x.is_number(); });
    if (!ok) fail(p, "property \"" + std::string(name) + "\" must be a colour [r, g, b] or [r, g, b, a]");
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v.size() == 4 ? v[3].get<float>() : 1.0f};
}

// With neither "mesh" nor "primitive" the renderer is returned without a mesh being set, which is
// not an error. "size" counts only for primitives and "cells" only for planes.
std::unique_ptr<Component> makeMeshRenderer(PropertyBag& p) {
    auto r = std::make_unique<MeshRenderer>();
    const std::string meshPath = p.getString("mesh", "");
    const std::string primitive = p.getString("primitive", "");
    const glm::vec3 size = p.getVec3("size", glm::vec3(1.0f));
    const int cells = p.getInt("cells", 1);
    if (!meshPath.empty() && !primitive.empty()) fail(p, "give either \"mesh\" or \"primitive\", not both");
    if (!meshPath.empty()) {
        r->setMesh(MeshAssets::load(meshPath));
    } else if (primitive == "Box") {
        r->setMesh(makeBox(size));
    } else if (primitive == "Plane") {
        // A plane lies flat, so size.y is ignored: [10, 1, 20] makes it 10 by 20.
        r->setMesh(makePlane({size.x, size.z}, cells));
    } else if (!primitive.empty()) {
        fail(p, "unknown primitive \"" + primitive + "\" (Box or Plane)");
    }
    // A new material for each component, so a later change of colour or texture on one does not
    // show on others built from the same template.
    auto material = std::make_shared<Material>();
    material->colour = readColour(p, "colour", glm::vec4(1.0f));
    if (const std::string texture = p.getString("texture", ""); !texture.empty())
        material->texture = Texture::load(texture);
    material->mainTextureOffset = readVec2(p, "textureOffset", glm::vec2(0.0f));
    material->mainTextureScale = readVec2(p, "textureScale", glm::vec2(1.0f));
    material->lit = p.getBool("lit", true);
    material->doubleSided = p.getBool("doubleSided", false);
    r->setSharedMaterial(std::move(material));
    return r;
}

// The component's own values serve as fallbacks, so the defaults live in Camera alone.
std::unique_ptr<Component> makeCamera(PropertyBag& p) {
    auto c = std::make_unique<Camera>();
    c->fieldOfView = p.getFloat("fieldOfView", c->fieldOfView);
    c->nearClip = p.getFloat("nearClip", c->nearClip);
    c->farClip = p.getFloat("farClip", c->farClip);
    c->background = readColour(p, "background", c->background);
    c->depth = p.getInt("depth", c->depth);
    const auto& mask = p.getJson("cullingMask");
    if (!mask.is_null()) {
        if (!mask.is_number_integer()) fail(p, "property \"cullingMask\" must be an integer");
        // Read as 64 bits and cut to 32, so both -1 and 4294967295 give a mask with every bit set.
        c->cullingMask = static_cast<uint32_t>(mask.get<int64_t>());
    }
    return c;
}

std::unique_ptr<Component> makeParticleEmitter(PropertyBag& p) {
    auto e = std::make_unique<ParticleEmitter>();
    e->ratePerSecond = p.getFloat("ratePerSecond", e->ratePerSecond);
    e->ratePerMetre = p.getFloat("ratePerMetre", e->ratePerMetre);
    e->lifetime = p.getFloat("lifetime", e->lifetime);
    e->speed = p.getFloat("speed", e->speed);
    e->spreadDegrees = p.getFloat("spread", e->spreadDegrees);
    e->startSize = p.getFloat("startSize", e->startSize);
    e->endSize = p.getFloat("endSize", e->endSize);
    e->startColour = readColour(p, "startColour", e->startColour);
    e->endColour = readColour(p, "endColour", e->endColour);
    e->gravity = p.getVec3("gravity", e->gravity);
    e->drag = p.getFloat("drag", e->drag);
    e->maxParticles = p.getInt("maxParticles", e->maxParticles);
    e->playOnStart = p.getBool("playOnStart", e->playOnStart);
    // Set even when the template gives no colour or texture, in place of the one the emitter was
    // constructed with.
    auto material = std::make_shared<Material>();
    material->colour = readColour(p, "colour", glm::vec4(1.0f));
    if (const std::string texture = p.getString("texture", ""); !texture.empty())
        material->texture = Texture::load(texture);
    e->setMaterial(std::move(material));
    return e;
}

// These fallbacks repeat the defaults in the class, so change both together.
std::unique_ptr<Component> makePostProcessVolume(PropertyBag& p) {
    auto v = std::make_unique<PostProcessVolume>();
    v->contrast = p.getFloat("contrast", 0.0f);
    v->saturation = p.getFloat("saturation", 0.0f);
    v->colourAdjustments = p.getBool("colourAdjustments", true);
    return v;
}

}  // namespace

// The strings are what template files write as the type, so renaming one breaks the templates that
// use it.
void registerRenderComponents() {
    ComponentRegistry::add("MeshRenderer", makeMeshRenderer);
    ComponentRegistry::add("Camera", makeCamera);
    ComponentRegistry::add("ParticleEmitter", makeParticleEmitter);
    ComponentRegistry::add("PostProcessVolume", makePostProcessVolume);
}

}  // namespace engine
