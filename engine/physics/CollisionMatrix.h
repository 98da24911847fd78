// Which of the 32 layers collide with which. One matrix per engine, like the layer names
// (engine/core/Layers.h); every pair collides until the game says otherwise at start-up.
// It filters contacts and trigger events; ray casts use their own layer masks instead.
#pragma once

#include <cstdint>

namespace engine {

class CollisionMatrix {
public:
    // Symmetric; throws std::invalid_argument for a layer outside 0..31.
    static void setCollides(int layerA, int layerB, bool collides);
    static bool collides(int layerA, int layerB);
    // The layers that collide with `layer`, one bit per layer.
    static uint32_t collisionMask(int layer);
    // The running engine's masks, one per layer (collisionMask of each), for a loop that asks about
    // many pairs: valid while the running engine lives, and setCollides changes them in place.
    static const uint32_t* masks();
    // collides() on a table from masks(), for the loop that holds one; a layer outside 0..31 collides with nothing.
    static bool collidesIn(const uint32_t* masks, int layerA, int layerB) {
        if (layerA < 0 || layerA >= kLayers || layerB < 0 || layerB >= kLayers) return false;
        return (masks[layerA] & (uint32_t{1} << layerB)) != 0;
    }
    // Every pair collides again (tests).
    static void reset();

private:
    static constexpr int kLayers = 32;
};

}  // namespace engine
