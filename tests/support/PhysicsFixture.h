// A fresh headless engine with a physics world, and builders for the bodies and colliders the
// physics tests drop, cast rays at and collide.
#pragma once

#include <functional>
#include <string>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/CollisionMatrix.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "support/EngineFixture.h"

namespace testsupport {

class PhysicsFixture : public EngineFixture {
protected:
    PhysicsFixture() : physics_(engine()) { engine::CollisionMatrix::reset(); }
    ~PhysicsFixture() override { engine::CollisionMatrix::reset(); }

    engine::PhysicsWorld& physics() { return physics_; }

    // A static box whose top face is at y = topY (metres).
    engine::SceneObject& ground(float topY = 0.0f, const glm::vec3& size = {40.0f, 1.0f, 40.0f}) {
        auto& o = engine().createObject("Ground");
        o.transform().setPosition({0.0f, topY - size.y * 0.5f, 0.0f});
        o.addComponent<engine::BoxCollider>(size);
        return o;
    }

    // A dynamic box body with one box collider on its own object.
    engine::RigidBody& box(const std::string& name, const glm::vec3& position, const glm::vec3& size = glm::vec3(1.0f),
                           float mass = 1.0f) {
        auto& o = engine().createObject(name);
        o.transform().setPosition(position);
        o.addComponent<engine::BoxCollider>(size);
        auto& body = o.addComponent<engine::RigidBody>();
        body.setMass(mass);
        return body;
    }

    void steps(int count) { engine().runFrames(count); }

private:
    engine::PhysicsWorld physics_;
};

// Counts the events one object's components hear, per kind.
class EventProbe : public engine::Component {
public:
    int enters = 0, exits = 0, begins = 0, ends = 0;
    engine::Collider* lastOther = nullptr;
    engine::Collision lastBegin;
    std::function<void(engine::Collider&)> onEnter;

    void onTriggerEnter(engine::Collider& other) override {
        ++enters;
        lastOther = &other;
        if (onEnter) onEnter(other);
    }
    void onTriggerExit(engine::Collider& other) override {
        ++exits;
        lastOther = &other;
    }
    void onContactBegin(const engine::Collision& c) override {
        ++begins;
        lastBegin = c;
    }
    void onContactEnd(const engine::Collision&) override { ++ends; }
};

}  // namespace testsupport
