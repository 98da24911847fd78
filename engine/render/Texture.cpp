// Texture data and the asset texture cache.
#include "engine/render/Texture.h"

#include <mutex>
#include <map>

#include "engine/core/Resources.h"

namespace engine {
namespace {
// load and clearCache hold this mutex for every access to cache(), which has no locking of its
// own.
std::mutex& cacheMutex() {
    // Worker threads (the trainer's worlds) load through the same cache.
    static std::mutex mutex;
    return mutex;
}
std::map<std::string, std::weak_ptr<Texture>, std::less<>>& cache() {
    static std::map<std::string, std::weak_ptr<Texture>, std::less<>> table;
    return table;
}
}  // namespace

Texture::Texture(Image image, std::string name) : image_(std::move(image)), name_(std::move(name)) {}

void Texture::setImage(Image image) {
    image_ = std::move(image);
    ++version_;
}

std::shared_ptr<Texture> Texture::load(std::string_view resourcePath) {
    // Held through the decoding as well, so two threads asking for the same path cannot both read
    // the file.
    const std::lock_guard lock(cacheMutex());
    if (auto it = cache().find(resourcePath); it != cache().end())
        if (auto alive = it->second.lock()) return alive;
    const auto file = Resources::requireFile(resourcePath, {".png"});
    auto texture = std::make_shared<Texture>(Image::readPng(file), std::string(resourcePath));
    // The weak entry leaves ownership with the callers. It is stored only after a successful read,
    // so a load that throws is tried again next time, and it replaces the entry of a texture that
    // has died.
    cache()[std::string(resourcePath)] = texture;
    return texture;
}

void Texture::clearCache() {
    const std::lock_guard lock(cacheMutex());
    cache().clear();
}

}  // namespace engine
