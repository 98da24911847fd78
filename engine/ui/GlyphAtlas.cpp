// Shelf packing of glyph bitmaps into the shared atlas.
#include "engine/ui/GlyphAtlas.h"

#include <algorithm>

#include "engine/render/Texture.h"

namespace engine {
namespace {
constexpr int kPadding = 1;  // pixels between glyphs, so linear filtering does not bleed
// Block of opaque white in the atlas's top-left corner. Several texels wide, so linear filtering
// at its centre blends only white with white.
constexpr int kWhiteSize = 4;
}  // namespace

GlyphAtlas& GlyphAtlas::shared() {
    static GlyphAtlas atlas;
    return atlas;
}

// The whole image is white with zero alpha, so storing a glyph only has to write alpha. The
// texture is built from the image after reset(), hence nothing is left to push.
GlyphAtlas::GlyphAtlas() : image_(kSize, kSize, {255, 255, 255, 0}) {
    reset();
    texture_ = std::make_shared<Texture>(image_, "ui glyph atlas");
    texture_->repeat = false;
    dirty_ = false;
}

// Drops every entry and the alpha of old glyphs, then restores the white block and starts the
// first shelf right of it. UVs handed out earlier no longer match the pixels; the raised
// generation is how holders can tell.
void GlyphAtlas::reset() {
    for (size_t i = 3; i < image_.rgba.size(); i += 4) image_.rgba[i] = 0;
    for (int y = 0; y < kWhiteSize; ++y)
        for (int x = 0; x < kWhiteSize; ++x) image_.setPixel(x, y, {255, 255, 255, 255});
    entries_.clear();
    x_ = kWhiteSize + kPadding;
    y_ = 0;
    rowHeight_ = kWhiteSize;
    dirty_ = true;
    ++generation_;
}

const std::shared_ptr<Texture>& GlyphAtlas::texture() { return texture_; }

// Centre of the white block: 2 / 1024 from the left and, as image rows run top first while v runs
// up, 1 - 2 / 1024.
glm::vec2 GlyphAtlas::whiteUv() const {
    const float c = (kWhiteSize * 0.5f) / kSize;
    return {c, 1.0f - c};
}

// The pointer survives later inserts but not a reset, which add() can trigger.
const GlyphAtlas::Entry* GlyphAtlas::find(uint64_t key) const {
    auto it = entries_.find(key);
    return it == entries_.end() ? nullptr : &it->second;
}

GlyphAtlas::Entry GlyphAtlas::add(uint64_t key, int width, int height, const uint8_t* alpha) {
    Entry e;
    // Bitmaps that are empty or too large are stored as empty entries, so the next find() succeeds
    // with nothing to draw.
    if (width <= 0 || height <= 0 || !alpha || width > kSize - 2 || height > kSize - 2) {
        entries_[key] = e;
        return e;
    }
    // No room left on this shelf: the next one starts below its tallest glyph. At x 1000 a glyph
    // 30 wide needs 1031 and wraps.
    if (x_ + width + kPadding > kSize) {
        x_ = 0;
        y_ += rowHeight_ + kPadding;
        rowHeight_ = 0;
    }
    if (y_ + height + kPadding > kSize) reset();
    // After a reset the cursor stands at x 5, beside the white block, so a wide glyph may have to
    // wrap again: 5 + 1020 + 1 exceeds 1024.
    if (x_ + width + kPadding > kSize) {
        x_ = 0;
        y_ += rowHeight_ + kPadding;
        rowHeight_ = 0;
    }
    for (int row = 0; row < height; ++row)
        for (int col = 0; col < width; ++col) {
            const size_t i = (static_cast<size_t>(y_ + row) * kSize + static_cast<size_t>(x_ + col)) * 4 + 3;
            image_.rgba[i] = alpha[static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(col)];
        }
    const float inv = 1.0f / kSize;
    // The glyph's bottom row gives the smaller v: at y 0 with height 16, v runs from 1 - 16 / 1024
    // up to 1.
    e.uvMin = {x_ * inv, 1.0f - (y_ + height) * inv};
    e.uvMax = {(x_ + width) * inv, 1.0f - y_ * inv};
    e.empty = false;
    x_ += width + kPadding;
    rowHeight_ = std::max(rowHeight_, height);
    dirty_ = true;
    entries_[key] = e;
    return e;
}

void GlyphAtlas::flush() {
    if (!dirty_) return;
    texture_->setImage(image_);
    dirty_ = false;
}

}  // namespace engine
