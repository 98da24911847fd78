#include "core/SavingSystem.h"

#include <atomic>
#include <cstdio>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/StorageError.h"

namespace fs = std::filesystem;
using engine::Log;
using engine::storage::DataFolder;
using engine::storage::StorageError;

namespace {

std::atomic<bool> g_saveFailed{false};

// Why saving over the file at `path` would lose something, or empty when it would not: the file is
// missing, or it is a JSON object the record takes in whole.
std::string whatWouldBeLost(const fs::path& path, const std::function<bool(const engine::storage::Json&)>& takesInWhole) {
    std::optional<std::string> text;
    try {
        text = engine::storage::readFile(path, engine::storage::kMaxRecordBytes);
    } catch (const StorageError& error) {
        return error.what();  // there but not readable (permissions, a folder, a device, too large)
    }
    if (!text) {
        std::error_code error;
        // A dangling link or other entry that cannot be opened still holds the name.
        return fs::is_symlink(fs::symlink_status(path, error)) ? "a link to nothing" : "";
    }
    const auto json = engine::storage::Json::parse(*text, nullptr, false);
    if (!json.is_object()) return "not a JSON object";
    if (!takesInWhole(json)) return "entries the game cannot take in (wrong types or impossible values)";
    return "";
}

// Moves a record file that a save would destroy aside under a name no earlier backup has.
void keepUnreadableAside(const fs::path& path, const std::function<bool(const engine::storage::Json&)>& takesInWhole) {
    const std::string reason = whatWouldBeLost(path, takesInWhole);
    if (reason.empty()) return;
    for (int attempt = 0; attempt < 1000; ++attempt) {
        fs::path backup = path;
        backup += attempt == 0 ? std::string(".unreadable") : ".unreadable." + std::to_string(attempt);
        std::error_code error;
        if (fs::exists(backup, error) || error) continue;
        fs::rename(path, backup, error);
        if (error) throw StorageError("could not keep the unreadable file aside", path, error.value());
        Log::warning("storage: {} could not be read whole ({}); kept as {} before saving over it", path.string(),
                     reason, backup.string());
        return;
    }
    throw StorageError("no free name to keep the unreadable file aside", path);
}

}  // namespace

bool SavingSystem::filePath(std::string_view fileBaseName, fs::path& out) {
    const std::string fileName = std::string(fileBaseName) + ".json";
    if (!DataFolder::isSafeFileName(fileName)) {
        Log::error("storage: '{}' is not a usable record file name", fileName);
        return false;
    }
    try {
        out = DataFolder::root() / kStorageFolder / fileName;
        return true;
    } catch (const StorageError& error) {
        Log::error("storage: no data folder for {}: {}", fileName, error.what());
        return false;
    }
}

bool SavingSystem::AnySaveFailed() { return g_saveFailed; }

bool SavingSystem::saveText(std::string_view fileBaseName, const std::string& text, const StoredCheck& takesInWhole) {
    fs::path path;
    if (!filePath(fileBaseName, path)) {
        g_saveFailed = true;
        std::fprintf(stderr, "tiltrally: %.*s was not saved: no usable data folder\n",
                     static_cast<int>(fileBaseName.size()), fileBaseName.data());
        return false;
    }
    try {
        std::error_code error;
        if (!fs::is_directory(path.parent_path(), error)) {
            Log::info("{} doesnt exist", path.parent_path().string());
            DataFolder::sub(kStorageFolder);
        }
        keepUnreadableAside(path, takesInWhole);
        engine::storage::writeFileAtomic(path, text);
        return true;
    } catch (const StorageError& error) {
        Log::error("storage: {} not saved, the record stays changed in memory only: {}", path.string(),
                   error.what());
        // Told to the player whether or not the log is on: a result that was not kept must not look kept.
        std::fprintf(stderr, "tiltrally: %s was not saved: %s\n", path.string().c_str(), error.what());
        g_saveFailed = true;
        return false;
    }
}
