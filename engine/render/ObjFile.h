// Wavefront OBJ text, the mesh file format of the game's assets (render meshes and collider meshes).
// Read: "v x y z [r g b]" (optional vertex colour 0..1), "vt u v", "vn x y z", "f" with
// v, v/vt, v//vn or v/vt/vn corners (negative indices count back), polygons split into a fan,
// "mtllib" and "usemtl" (Kd colours from the .mtl beside the file). Other statements (o, g, s,
// l...) are ignored. Coordinates are the game's own frame (left-handed, y up, z forward) and a
// face's front is clockwise seen from in front; where "vn" normals are given, they decide which
// side is the front.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

struct ObjFile {
    struct Corner {
        int position = -1;
        int uv = -1;      // -1: none
        int normal = -1;  // -1: none
    };
    struct Triangle {
        Corner corners[3];
        int material = -1;  // index into materialNames, -1 before any usemtl
    };

    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> colours;  // one per position when the file gives colours, else empty
    std::vector<glm::vec2> uvs;
    std::vector<glm::vec3> normals;
    std::vector<Triangle> triangles;
    std::vector<std::string> materialNames;
    std::string materialLibrary;  // file name given by mtllib, empty when none

    // Throws ResourceError "<context>:<line>: <what is wrong>" on malformed input.
    static ObjFile parse(std::string_view text, const std::string& context);
};

// "newmtl name" / "Kd r g b" / "d alpha" pairs of a material library, as colours 0..1.
std::vector<std::pair<std::string, glm::vec4>> parseMtlColours(std::string_view text);

}  // namespace engine
