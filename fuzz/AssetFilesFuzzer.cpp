// Asset files as a broken or hand-edited assets folder could hold them: the input is written as a
// template file and as a material file, and each is loaded as the game would. A malformed one
// must be refused with ResourceError naming it; a template that loads is built in a headless world
// with the game's component types, then removed.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "core/GameBoot.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/MaterialAsset.h"

namespace {

struct World {
    std::filesystem::path root;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<engine::PhysicsWorld> physics;
};

World& world() {
    static World w = [] {
        World made;
        made.root = std::filesystem::temp_directory_path() / ("tiltrally-asset-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(made.root / "Fuzz");
        engine::Resources::setRoot(made.root);
        made.engine = std::make_unique<engine::Engine>(engine::EngineOptions{});
        made.physics = std::make_unique<engine::PhysicsWorld>(*made.engine);
        game::registerGameContent();
        return made;
    }();
    return w;
}

void write(const std::filesystem::path& file, const uint8_t* data, size_t size) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    World& w = world();
    write(w.root / "Fuzz" / "Input.template.json", data, size);
    write(w.root / "Fuzz" / "Input.material.json", data, size);
    engine::Resources::clearCache();
    engine::MaterialAsset::clearCache();
    try {
        engine::SceneObject& built = engine::Resources::instantiate("Fuzz/Input");
        built.destroy();
    } catch (const engine::ResourceError&) {
    }
    try {
        engine::MaterialAsset::tryLoad("Fuzz/Input");
    } catch (const engine::ResourceError&) {
    }
    w.engine->runFrame();  // removes what was built, half-built trees included
    return 0;
}
