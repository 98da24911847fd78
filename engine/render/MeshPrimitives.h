// Simple meshes built in code: boxes, spheres and ground planes, centred on the origin.
#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "engine/render/Mesh.h"

namespace engine {

// A box of the given size (metres), one flat-lit face per side, UVs 0..1 on every face.
std::shared_ptr<Mesh> makeBox(glm::vec3 size = glm::vec3(1.0f), glm::u8vec4 colour = {255, 255, 255, 255});
// A horizontal plane facing up (+y), size x by z metres in cells x cells quads; UVs 0..1 over the whole plane.
std::shared_ptr<Mesh> makePlane(glm::vec2 size = glm::vec2(10.0f), int cells = 1,
                                glm::u8vec4 colour = {255, 255, 255, 255});
// A sphere of the given diameter (metres) of `rings` x 2 `rings` quads, smooth-lit.
std::shared_ptr<Mesh> makeSphere(float diameter = 1.0f, int rings = 8, glm::u8vec4 colour = {255, 255, 255, 255});

// Adds one quad around `centre` spanned by the half axes u (right) and v (up) as seen from in
// front, so its front faces the viewer that sees u to the right and v up.
void addQuad(Mesh& mesh, glm::vec3 centre, glm::vec3 u, glm::vec3 v, glm::u8vec4 colour);

}  // namespace engine
