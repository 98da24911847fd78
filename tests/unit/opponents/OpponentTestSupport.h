// Helpers of the opponent tests: a private assets folder with route files, and small routes.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Resources.h"
#include "opponents/RouteOptions.h"

namespace opponents_test {

// A temporary assets root; the game's own assets come back when it goes.
class ScratchAssets {
public:
    explicit ScratchAssets(const std::string& name)
        : dir_(std::filesystem::temp_directory_path() / ("tiltrally-" + name + "-" + std::to_string(::getpid()))),
          previous_(engine::Resources::root()) {
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        engine::Resources::setRoot(dir_);
        engine::Resources::clearCache();
    }
    ~ScratchAssets() {
        engine::Resources::setRoot(previous_);
        engine::Resources::clearCache();
        std::filesystem::remove_all(dir_);
    }
    ScratchAssets(const ScratchAssets&) = delete;
    ScratchAssets& operator=(const ScratchAssets&) = delete;

    void write(const std::string& relativePath, const std::string& text) const {
        const auto file = dir_ / relativePath;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    const std::filesystem::path& dir() const { return dir_; }

private:
    std::filesystem::path dir_;
    std::filesystem::path previous_;
};

// A ring of `count` checkpoints on a circle of the given radius, driven anticlockwise seen from
// above (+z first, then toward -x), every one recoverable, the first the start.
inline RouteOption CircleRoute(int count, float radius = 50.0f, float height = 0.0f) {
    RouteOption route;
    for (int i = 0; i < count; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(count);
        const glm::vec3 p(radius * std::cos(a), height, radius * std::sin(a));
        const glm::vec3 n(-std::sin(a), 0.0f, std::cos(a));
        route.emplace_back(p, n, false, true, false, i == 0, i);
    }
    return route;
}

}  // namespace opponents_test
