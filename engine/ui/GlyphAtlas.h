// One shared RGBA texture for every glyph the interface draws (white, alpha = coverage), with a
// white texel for plain images, so text and plain panels batch into the same draws. Glyphs are
// rasterised on first use and packed in shelves; a full atlas starts again empty.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include <glm/glm.hpp>

#include "engine/render/Image.h"

namespace engine {

class Texture;

class GlyphAtlas {
public:
    static constexpr int kSize = 1024;  // pixels per side

    struct Entry {
        glm::vec2 uvMin{0.0f}, uvMax{0.0f};  // uv (0, 0) at the bottom-left, as the renderer samples
        bool empty = true;                   // nothing to draw (a space)
    };

    static GlyphAtlas& shared();

    const std::shared_ptr<Texture>& texture();
    glm::vec2 whiteUv() const;
    const Entry* find(uint64_t key) const;
    // Copies an alpha bitmap (`width` x `height`, rows top first) in; an empty one stores an empty entry.
    Entry add(uint64_t key, int width, int height, const uint8_t* alpha);
    // Pushes new pixels into the texture; the interface calls it once per frame before drawing.
    void flush();
    // Bumped whenever the atlas starts again empty.
    uint64_t generation() const { return generation_; }
    size_t glyphCount() const { return entries_.size(); }

private:
    GlyphAtlas();
    void reset();

    Image image_;
    std::shared_ptr<Texture> texture_;
    std::unordered_map<uint64_t, Entry> entries_;
    int x_ = 0, y_ = 0, rowHeight_ = 0;
    bool dirty_ = true;
    uint64_t generation_ = 0;
};

}  // namespace engine
