// Template-file factories of the physics components.
#include "engine/physics/PhysicsComponents.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {
namespace {

// Puts the bag's context in front of the message, so the error tells which template entry is at
// fault. Being noreturn, it lets callers use the checked value straight after the test.
[[noreturn]] void fail(const PropertyBag& p, const std::string& what) { throw ResourceError(p.context() + ": " + what); }

// A missing property reads as "Average", the same default as PhysicMaterial; a misspelt rule
// throws and does not fall back to it.
MaterialCombine readCombine(PropertyBag& p, const char* name) {
    const std::string value = p.getString(name, "Average");
    const auto rule = materialCombineFromName(value);
    if (!rule) fail(p, std::string(name) + " must be Average, Minimum, Multiply or Maximum, not '" + value + "'");
    return *rule;
}

// The part shared by the four collider factories. With withCenter false a "center" property is not
// read at all.
void readCommon(Collider& c, PropertyBag& p, bool withCenter) {
    if (withCenter) c.setCenter(p.getVec3("center", glm::vec3(0.0f)));
    c.setTrigger(p.getBool("isTrigger", false));
    PhysicMaterial m;
    m.friction = p.getFloat("friction", m.friction);
    m.restitution = p.getFloat("restitution", m.restitution);
    // Written as !(x >= 0) so that NaN, which fails every comparison, is rejected too; x < 0 would
    // let it through.
    if (!(m.friction >= 0.0f) || !(m.restitution >= 0.0f)) fail(p, "friction and restitution must not be negative");
    m.frictionCombine = readCombine(p, "frictionCombine");
    m.restitutionCombine = readCombine(p, "restitutionCombine");
    c.setMaterial(m);
}

// Zero is accepted despite the name: drag 0 passes, while -1, NaN and infinity throw.
float positive(PropertyBag& p, const char* name, float fallback) {
    const float value = p.getFloat(name, fallback);
    if (!(value >= 0.0f) || !std::isfinite(value)) fail(p, std::string(name) + " must be a finite number, not negative");
    return value;
}

std::unique_ptr<Component> makeRigidBody(PropertyBag& p) {
    auto body = std::make_unique<RigidBody>();
    const float mass = p.getFloat("mass", 1.0f);
    // Stricter than positive(): a mass of zero is refused as well.
    if (!(mass > 0.0f) || !std::isfinite(mass)) fail(p, "mass must be positive");
    body->setMass(mass);
    body->setDrag(positive(p, "drag", 0.0f));
    body->setAngularDrag(positive(p, "angularDrag", 0.05f));
    body->setUseGravity(p.getBool("useGravity", true));
    body->setKinematic(p.getBool("isKinematic", false));
    body->setContinuousCollision(p.getBool("continuousCollision", false));
    body->setSleepingAllowed(p.getBool("sleepingAllowed", true));
    body->setMaxAngularSpeed(p.getFloat("maxAngularSpeed", RigidBody::kDefaultMaxAngularSpeed));
    // Set only when the template names it, so a body without the property is left as constructed;
    // passing the fallback would fix the centre at the origin. The inertia tensor below is treated
    // the same way.
    if (p.has("centerOfMass")) body->setCenterOfMass(p.getVec3("centerOfMass", glm::vec3(0.0f)));
    if (p.has("inertiaTensor")) {
        const glm::vec3 inertia = p.getVec3("inertiaTensor", glm::vec3(1.0f));
        // Zero is allowed on an axis; a negative or NaN component throws.
        if (!(inertia.x >= 0 && inertia.y >= 0 && inertia.z >= 0)) fail(p, "inertiaTensor must not be negative");
        body->setInertiaTensor(inertia);
    }
    return body;
}

std::unique_ptr<Component> makeBox(PropertyBag& p) {
    auto box = std::make_unique<BoxCollider>(p.getVec3("size", glm::vec3(1.0f)));
    readCommon(*box, p, true);
    return box;
}

std::unique_ptr<Component> makeSphere(PropertyBag& p) {
    auto sphere = std::make_unique<SphereCollider>(positive(p, "radius", 0.5f));
    readCommon(*sphere, p, true);
    return sphere;
}

std::unique_ptr<Component> makeCapsule(PropertyBag& p) {
    const float radius = positive(p, "radius", 0.5f);
    const float height = positive(p, "height", 2.0f);
    const int direction = p.getInt("direction", 1);
    // Checked before the capsule is built, so its constructor gets only axis 0, 1 or 2.
    if (direction < 0 || direction > 2) fail(p, "direction must be 0 (x), 1 (y) or 2 (z)");
    auto capsule = std::make_unique<CapsuleCollider>(radius, height, direction);
    readCommon(*capsule, p, true);
    return capsule;
}

std::unique_ptr<Component> makeMesh(PropertyBag& p) {
    const bool byPath = p.has("mesh");
    const bool inline_ = p.has("vertices") || p.has("indices");
    // Equal flags mean that both sources were given or neither was, and each case is an error. One
    // of "vertices" and "indices" is enough to count as inline.
    if (byPath == inline_) fail(p, "a MeshCollider needs either \"mesh\" or \"vertices\" and \"indices\"");
    std::shared_ptr<const TriangleMesh> mesh;
    if (byPath) {
        mesh = TriangleMesh::load(p.getString("mesh", ""));
    } else {
        // The two inline arrays are wrapped in an object of their own for TriangleMesh::fromJson,
        // which also gets the bag's context.
        nlohmann::ordered_json json = nlohmann::ordered_json::object();
        json["vertices"] = p.getJson("vertices");
        json["indices"] = p.getJson("indices");
        mesh = std::make_shared<const TriangleMesh>(TriangleMesh::fromJson(json, p.context()));
    }
    auto collider = std::make_unique<MeshCollider>(std::move(mesh));
    // False because a mesh collider takes no "center".
    readCommon(*collider, p, false);
    return collider;
}

}  // namespace

// These names are the type strings that template files use, so renaming one breaks the templates
// that mention it.
void registerPhysicsComponents() {
    ComponentRegistry::add("RigidBody", makeRigidBody);
    ComponentRegistry::add("BoxCollider", makeBox);
    ComponentRegistry::add("SphereCollider", makeSphere);
    ComponentRegistry::add("CapsuleCollider", makeCapsule);
    ComponentRegistry::add("MeshCollider", makeMesh);
}

}  // namespace engine
