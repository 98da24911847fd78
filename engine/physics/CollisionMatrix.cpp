// The process-wide layer collision matrix.
#include "engine/physics/CollisionMatrix.h"

#include <array>
#include <stdexcept>
#include <string>

#include "engine/core/Layers.h"
#include "engine/core/PerEngine.h"

namespace engine {
namespace {

// Keeps one mask per layer, in which bit b of row a says that layers a and b collide. The table
// belongs to the running engine and starts with every bit set. setCollides writes both rows of a
// pair, so a query needs to read just one of them.
struct CollisionRows {
    std::array<uint32_t, Layers::kCount> table = [] {
        std::array<uint32_t, Layers::kCount> t{};
        t.fill(Layers::kAll);
        return t;
    }();
};

std::array<uint32_t, Layers::kCount>& rows() { return perEngine<CollisionRows>().table; }

void check(int layer) {
    if (layer < 0 || layer >= Layers::kCount)
        throw std::invalid_argument("layer index out of range: " + std::to_string(layer));
}

}  // namespace

void CollisionMatrix::setCollides(int layerA, int layerB, bool collides) {
    // Both layers are checked before either row is written, so a throw leaves the matrix
    // unchanged.
    check(layerA);
    check(layerB);
    auto& t = rows();
    if (collides) {
        t[static_cast<size_t>(layerA)] |= Layers::bit(layerB);
        t[static_cast<size_t>(layerB)] |= Layers::bit(layerA);
    } else {
        t[static_cast<size_t>(layerA)] &= ~Layers::bit(layerB);
        t[static_cast<size_t>(layerB)] &= ~Layers::bit(layerA);
    }
}

bool CollisionMatrix::collides(int layerA, int layerB) { return collidesIn(masks(), layerA, layerB); }

uint32_t CollisionMatrix::collisionMask(int layer) {
    // Unlike setCollides, a bad layer does not throw here; it collides with nothing.
    if (layer < 0 || layer >= Layers::kCount) return 0;
    return rows()[static_cast<size_t>(layer)];
}

const uint32_t* CollisionMatrix::masks() { return rows().data(); }

static_assert(Layers::kCount == 32, "CollisionMatrix::collidesIn assumes 32 layers");

void CollisionMatrix::reset() { rows().fill(Layers::kAll); }

}  // namespace engine
