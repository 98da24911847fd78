// GPU copies of meshes and textures, uploaded on first use and again when their version
// changes, and dropped once the CPU object is gone.
#pragma once

#include <memory>
#include <unordered_map>

#include <epoxy/gl.h>

#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace engine {

class GlResources {
public:
    struct GpuMesh {
        std::weak_ptr<const Mesh> source;
        uint64_t version = 0;
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei indexCount = 0;
    };
    struct GpuTexture {
        std::weak_ptr<const Texture> source;
        uint64_t version = 0;
        GLuint id = 0;
    };

    GlResources() = default;
    GlResources(const GlResources&) = delete;
    GlResources& operator=(const GlResources&) = delete;
    ~GlResources();

    const GpuMesh& mesh(const MeshPtr& mesh);
    GLuint texture(const std::shared_ptr<const Texture>& texture);
    // Frees the GPU copies of meshes and textures nobody holds any more.
    void collect();

private:
    static void release(GpuMesh& m);
    std::unordered_map<const Mesh*, GpuMesh> meshes_;
    std::unordered_map<const Texture*, GpuTexture> textures_;
};

}  // namespace engine
