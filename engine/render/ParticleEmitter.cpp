// Particle emission and simulation.
#include "engine/render/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Constants.h"

namespace engine {

void ParticleEmitter::onCreate() {
    // Our own generator: smoke must not shift the race's seeded random sequence.
    random_.reseed(0x5eed0000ULL + serial());
}

void ParticleEmitter::onStart() {
    if (playOnStart && !playing_) play(false);
}

void ParticleEmitter::onLateFrame() { simulate(engine().time().frameDeltaTime); }

template <typename Fn>
void ParticleEmitter::forTree(bool withChildren, Fn&& fn) {
    if (!withChildren) {
        fn(*this);
        return;
    }
    for (ParticleEmitter* e : object().getComponentsInChildren<ParticleEmitter>(true)) fn(*e);
}

void ParticleEmitter::play(bool withChildren) {
    forTree(withChildren, [](ParticleEmitter& e) {
        if (e.playing_) return;
        e.playing_ = true;
        // Distance counts from here: what the object travelled while stopped emits nothing.
        e.havePosition_ = false;
        e.timeCarry_ = 0.0f;
        e.distanceCarry_ = 0.0f;
    });
}

void ParticleEmitter::stop(bool withChildren) {
    forTree(withChildren, [](ParticleEmitter& e) { e.playing_ = false; });
}

void ParticleEmitter::clear(bool withChildren) {
    forTree(withChildren, [](ParticleEmitter& e) { e.particles_.clear(); });
}

void ParticleEmitter::setMaterial(std::shared_ptr<Material> material) {
    material_ = material ? std::move(material) : std::make_shared<Material>();
}

void ParticleEmitter::emit(int count) {
    const glm::vec3 position = transform().position();
    const glm::vec3 forward = transform().forward();
    for (int i = 0; i < count; ++i) spawn(position, forward);
}

void ParticleEmitter::spawn(const glm::vec3& position, const glm::vec3& forward) {
    if (static_cast<int>(particles_.size()) >= std::max(maxParticles, 0)) return;
    // A direction inside the cone: uniform angle around the axis, tilt up to the spread.
    const float tilt = glm::radians(std::clamp(spreadDegrees, 0.0f, 180.0f)) * std::sqrt(random_.value());
    const float around = random_.value() * 2.0f * math::kPi;
    glm::vec3 side = std::abs(forward.y) < 0.99f ? glm::cross(forward, glm::vec3(0, 1, 0)) : glm::vec3(1, 0, 0);
    side = glm::normalize(side);
    const glm::vec3 up = glm::cross(side, forward);
    const glm::vec3 dir = forward * std::cos(tilt) + (side * std::cos(around) + up * std::sin(around)) * std::sin(tilt);
    Particle p;
    p.position = position;
    p.velocity = dir * speed;
    p.lifetime = std::max(lifetime, 0.01f) * (0.8f + 0.2f * random_.value());
    particles_.push_back(p);
}

void ParticleEmitter::simulate(float dt) {
    dt = std::max(dt, 0.0f);
    // A race holds dozens of emitters, most of them stopped most of the time (smoke waiting for a
    // drift): only a playing one reads its pose (play() starts the way travelled afresh).
    if (playing_) {
        const glm::vec3 position = transform().position();
        glm::vec3 from = havePosition_ ? lastPosition_ : position;
        float travelled = glm::length(position - from);
        if (travelled > kTeleportMetres) {
            from = position;
            travelled = 0.0f;
        }
        timeCarry_ += std::max(ratePerSecond, 0.0f) * dt;
        distanceCarry_ += std::max(ratePerMetre, 0.0f) * travelled;
        const int byTime = static_cast<int>(timeCarry_);
        const int byDistance = static_cast<int>(distanceCarry_);
        timeCarry_ -= static_cast<float>(byTime);
        distanceCarry_ -= static_cast<float>(byDistance);
        // Spread the new particles along the way travelled this frame, so a fast car leaves a trail, not clumps.
        const int total = byTime + byDistance;
        const glm::vec3 forward = total > 0 ? transform().forward() : glm::vec3(0.0f);
        for (int i = 0; i < total; ++i) {
            const float along = (static_cast<float>(i) + 1.0f) / static_cast<float>(total);
            spawn(glm::mix(from, position, along), forward);
        }
        lastPosition_ = position;
        havePosition_ = true;
    }

    const float keep = std::max(0.0f, 1.0f - drag * dt);
    for (auto& p : particles_) {
        p.age += dt;
        p.velocity = (p.velocity + gravity * dt) * keep;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
}

float ParticleEmitter::sizeAt(const Particle& p) const {
    return glm::mix(startSize, endSize, std::clamp(p.age / p.lifetime, 0.0f, 1.0f));
}

glm::vec4 ParticleEmitter::colourAt(const Particle& p) const {
    return glm::mix(startColour, endColour, std::clamp(p.age / p.lifetime, 0.0f, 1.0f)) * material_->colour;
}

}  // namespace engine
