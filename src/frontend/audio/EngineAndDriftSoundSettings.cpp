/*
 * Reads the engine sound tuning from a JSON asset over an object that already holds the defaults.
 */
#include "frontend/audio/EngineAndDriftSoundSettings.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/storage/Json.h"

std::shared_ptr<const EngineAndDriftSoundSettings> EngineAndDriftSoundSettings::Load(std::string_view resourcePath) {
    // Created before anything can fail, so callers get a usable object and never null, which
    // EngineAudio relies on when it dereferences the result.
    auto settings = std::make_shared<EngineAndDriftSoundSettings>();
    try {
        const nlohmann::ordered_json asset = engine::Resources::loadJson(resourcePath);
        if (!engine::storage::fromJson(*settings, asset))
            engine::Log::error("EngineAndDriftSoundSettings: {} is not an object; the defaults hold", resourcePath);
    } catch (const std::exception& e) {
        engine::Log::error("EngineAndDriftSoundSettings: {}; the defaults hold", e.what());
    }
    return settings;
}
