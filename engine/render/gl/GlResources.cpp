// Mesh and texture uploads.
#include "engine/render/gl/GlResources.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace engine {

// Deletes GL objects, so the context that created them must still be current.
GlResources::~GlResources() {
    for (auto& [key, m] : meshes_) release(m);
    for (auto& [key, t] : textures_) glDeleteTextures(1, &t.id);
}

// Zeroing the names lets mesh() see that nothing is uploaded and makes a second release harmless.
void GlResources::release(GpuMesh& m) {
    if (m.vao) glDeleteVertexArrays(1, &m.vao);
    if (m.vbo) glDeleteBuffers(1, &m.vbo);
    if (m.ibo) glDeleteBuffers(1, &m.ibo);
    m.vao = m.vbo = m.ibo = 0;
}

// Returns the up-to-date GPU copy, uploading if needed. The reference stays valid while other
// meshes are added, since unordered_map does not move its elements, but ends when collect() erases
// the entry.
const GlResources::GpuMesh& GlResources::mesh(const MeshPtr& mesh) {
    GpuMesh& m = meshes_[mesh.get()];
    // Same address but another object (the old one died): treat as new.
    if (m.source.lock() != mesh) m.version = 0;
    // The vao test forces an upload for a new entry, whatever its version number.
    if (m.version == mesh->version() && m.vao) return m;
    release(m);
    m.source = mesh;
    m.version = mesh->version();
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glGenBuffers(1, &m.ibo);
    // The vertex array records the attribute layout and the index buffer binding made below, so
    // drawing needs only this one bind.
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->vertices.size() * sizeof(Vertex)),
                 mesh->vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->indices.size() * sizeof(uint32_t)),
                 mesh->indices.data(), GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    // Normalised: a colour byte of 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(Vertex, colour)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
    // Unbound so that later index buffer binds do not alter this mesh's vertex array.
    glBindVertexArray(0);
    m.indexCount = static_cast<GLsizei>(mesh->indices.size());
    return m;
}

// An upload leaves the texture bound on the active unit, but a cache hit binds nothing, so callers
// must bind the returned name themselves.
GLuint GlResources::texture(const std::shared_ptr<const Texture>& texture) {
    GpuTexture& t = textures_[texture.get()];
    // Texture versions start at 1, so 0 never matches and forces an upload.
    if (t.source.lock() != texture) t.version = 0;
    if (t.id && t.version == texture->version()) return t.id;
    // An existing GL name is kept and its contents replaced, unlike meshes, which are rebuilt from
    // new objects.
    if (!t.id) glGenTextures(1, &t.id);
    t.source = texture;
    t.version = texture->version();
    // A texture without pixels draws white rather than sampling an incomplete texture.
    static const Image kWhite(1, 1, {255, 255, 255, 255});
    const Image& image = texture->image().empty() ? kWhite : texture->image();
    glBindTexture(GL_TEXTURE_2D, t.id);
    // GL's first row is the bottom one; ours is the top, so upload bottom up (uv (0, 0) is the bottom-left).
    std::vector<uint8_t> flipped(image.rgba.size());
    // Four bytes per RGBA pixel. With a height of 4, the loop copies source row 3 to row 0, row 2
    // to row 1, and so on.
    const size_t row = static_cast<size_t>(image.width) * 4;
    for (int y = 0; y < image.height; ++y)
        std::copy_n(image.rgba.data() + static_cast<size_t>(image.height - 1 - y) * row, row,
                    flipped.data() + static_cast<size_t>(y) * row);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 flipped.data());
    // The smooth minifying filter reads mipmaps, so they are rebuilt with each upload.
    glGenerateMipmap(GL_TEXTURE_2D);
    // Wrapping and filtering are applied only during an upload, so a later change to repeat or
    // smooth shows once the version changes too.
    const GLint wrap = texture->repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, texture->smooth ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, texture->smooth ? GL_LINEAR : GL_NEAREST);
    return t.id;
}

// Walks both maps and drops entries whose source has expired. Needs the GL context to be current.
void GlResources::collect() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.source.expired()) {
            release(it->second);
            // erase returns the next entry, so the loop advances only in the other branch.
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.source.expired()) {
            glDeleteTextures(1, &it->second.id);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
