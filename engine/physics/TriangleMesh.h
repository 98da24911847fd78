// Triangle soups for mesh colliders, and the two collision mesh files the track tools write.
//
// A triangle's front is the side its normal cross(b - a, c - a) points to; ray casts hit a
// triangle only from the front. Files, found by resource path with Resources::findFile:
//   "<path>.obj"  Wavefront OBJ: "v x y z" and "f a b c ..." lines (1-based or negative indices,
//                 "a/t/n" forms allowed, polygons split as fans); every other line is ignored.
//   "<path>.json" {"vertices": [x0, y0, z0, x1, ...], "indices": [a0, b0, c0, a1, ...]} (0-based).
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

namespace engine {

struct TriangleMesh {
    std::vector<glm::vec3> vertices;
    std::vector<uint32_t> indices;  // three per triangle

    size_t triangleCount() const { return indices.size() / 3; }
    // Throws ResourceError naming `context` for an index count not a multiple of 3, an index out of
    // range or a vertex that is not finite.
    void validate(const std::string& context) const;

    // The forms above; errors are ResourceErrors naming the source.
    static TriangleMesh parseObj(std::string_view text, const std::string& context);
    static TriangleMesh fromJson(const nlohmann::ordered_json& json, const std::string& context);
    static TriangleMesh loadFile(const std::filesystem::path& file);
    // By resource path (".obj" first, then ".json"); loaded once per path and shared.
    static std::shared_ptr<const TriangleMesh> load(std::string_view resourcePath);
    static void clearCache();
};

}  // namespace engine
