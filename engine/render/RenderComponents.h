// Registers the render component types for template files: "MeshRenderer", "Camera",
// "ParticleEmitter", "PostProcessVolume" (their headers list the properties). Safe to call twice.
#pragma once

namespace engine {

void registerRenderComponents();

}  // namespace engine
