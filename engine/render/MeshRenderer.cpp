// Mesh renderer materials.
#include "engine/render/MeshRenderer.h"

namespace engine {

// Keeps the material pointer non-null by substituting a default, and copies a shared material on
// the first material() call.
MeshRenderer::MeshRenderer(MeshPtr mesh, std::shared_ptr<Material> material) : mesh_(std::move(mesh)) {
    setSharedMaterial(std::move(material));
}

void MeshRenderer::setSharedMaterial(std::shared_ptr<Material> material) {
    material_ = material ? std::move(material) : std::make_shared<Material>();
    // Forgets any private copy, so the next material() call copies again.
    ownsMaterial_ = false;
}

Material& MeshRenderer::material() {
    if (!ownsMaterial_) {
        material_ = std::make_shared<Material>(*material_);
        ownsMaterial_ = true;
    }
    return *material_;
}

}  // namespace engine
