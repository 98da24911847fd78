// Draws a mesh at its object's world pose with a material.
// Template type "MeshRenderer"; properties:
//   "mesh": OBJ resource path, or "primitive": "Box" | "Plane" with "size" [x, y, z] metres
//           (a plane uses x and z; "cells" subdivides it)
//   "colour": [r, g, b, a] 0..1, "texture": PNG resource path,
//   "textureOffset": [u, v], "textureScale": [u, v], "lit": bool, "doubleSided": bool
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshRenderer : public Component {
public:
    MeshRenderer() = default;
    MeshRenderer(MeshPtr mesh, std::shared_ptr<Material> material);

    const MeshPtr& mesh() const { return mesh_; }
    void setMesh(MeshPtr mesh) { mesh_ = std::move(mesh); }

    // The material shared with other renderers; changing it changes them all.
    const std::shared_ptr<Material>& sharedMaterial() const { return material_; }
    void setSharedMaterial(std::shared_ptr<Material> material);
    // This renderer's own material: copied from the shared one on first use, so changing it
    // (a scrolling texture offset, a paint colour) touches no other renderer.
    Material& material();

private:
    MeshPtr mesh_;
    std::shared_ptr<Material> material_ = std::make_shared<Material>();
    bool ownsMaterial_ = false;
};

}  // namespace engine
