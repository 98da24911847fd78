// A particle system: emits soft round (or textured) camera-facing particles by time and by the
// distance its object travels, and simulates them in world space every frame (scaled time, so
// a paused game freezes its smoke).
// Template type "ParticleEmitter"; properties: "ratePerSecond", "ratePerMetre", "lifetime" (s),
// "speed" (m/s), "spread" (degrees, half-angle of the cone around the object's forward),
// "startSize", "endSize" (metres), "startColour", "endColour" ([r, g, b, a]), "gravity" ([x, y, z] m/s²),
// "drag" (per second), "maxParticles", "playOnStart", "texture" (PNG resource path), "colour" (material tint).
#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "engine/render/Material.h"

namespace engine {

struct Particle {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    float age = 0.0f;       // seconds
    float lifetime = 1.0f;  // seconds
};

class ParticleEmitter : public Component {
public:
    // A jump longer than this in one frame (metres) is a respawn, not travel: it emits nothing.
    static constexpr float kTeleportMetres = 25.0f;

    float ratePerSecond = 10.0f;
    float ratePerMetre = 0.0f;
    float lifetime = 1.0f;
    float speed = 1.0f;
    float spreadDegrees = 25.0f;
    float startSize = 0.5f;
    float endSize = 1.0f;
    glm::vec4 startColour{1.0f};
    glm::vec4 endColour{1.0f, 1.0f, 1.0f, 0.0f};
    glm::vec3 gravity{0.0f};
    float drag = 0.0f;
    int maxParticles = 500;
    bool playOnStart = true;

    void onCreate() override;
    void onStart() override;
    void onLateFrame() override;

    // Play, stop and clear also reach the emitters of the children, as a whole effect is usually a small tree.
    void play(bool withChildren = true);
    // Stops emitting; live particles play out.
    void stop(bool withChildren = true);
    void clear(bool withChildren = true);
    bool isPlaying() const { return playing_; }
    // Emits `count` particles at once at the current position (a burst), playing or not.
    void emit(int count);

    // Advances by dt seconds: emits for the time and the distance travelled since the last call,
    // then moves and ages the particles. onLateFrame calls it with the frame time.
    void simulate(float dtSeconds);

    const std::vector<Particle>& particles() const { return particles_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    float sizeAt(const Particle& p) const;
    glm::vec4 colourAt(const Particle& p) const;

    const std::shared_ptr<Material>& material() const { return material_; }
    void setMaterial(std::shared_ptr<Material> material);

private:
    void spawn(const glm::vec3& position, const glm::vec3& forward);
    template <typename Fn>
    void forTree(bool withChildren, Fn&& fn);

    std::vector<Particle> particles_;
    std::shared_ptr<Material> material_ = std::make_shared<Material>();
    Random random_;
    bool playing_ = false;
    bool havePosition_ = false;
    glm::vec3 lastPosition_{0.0f};
    float timeCarry_ = 0.0f;      // fractional particles owed to time
    float distanceCarry_ = 0.0f;  // fractional particles owed to distance
};

}  // namespace engine
