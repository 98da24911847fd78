// A texture: an image the renderer uploads once (again when `version` changes). Textures are
// shared between materials; load asset textures through Texture::load, which caches by path.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/Image.h"

namespace engine {

class Texture {
public:
    explicit Texture(Image image, std::string name = {});

    const Image& image() const { return image_; }
    // Replace the pixels; the renderer uploads them again before the next draw.
    void setImage(Image image);
    uint64_t version() const { return version_; }
    const std::string& name() const { return name_; }

    bool smooth = true;  // linear filtering; false keeps a pixel-art look
    bool repeat = true;  // wraps, so a scrolled main-texture offset tiles

    // "<path>.png" under the assets folder; throws ResourceError naming the path when it is
    // missing and ImageError when it is not a PNG.
    static std::shared_ptr<Texture> load(std::string_view resourcePath);
    static void clearCache();

private:
    Image image_;
    std::string name_;
    uint64_t version_ = 1;
};

}  // namespace engine
