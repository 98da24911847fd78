#include "core/SavingSystem.h"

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

// True when the file is missing or holds a JSON object, i.e. saving over it destroys nothing
// the game could have read.
bool holdsNoLostRecord(const fs::path& path) {
    std::optional<std::string> text;
    try {
        text = engine::storage::readFile(path);
    } catch (const StorageError&) {
        return true;  // not readable as a file at all (a folder, no permission): the write will report it
    }
    if (!text) return true;
    return engine::storage::Json::parse(*text, nullptr, false).is_object();
}

// Moves an unreadable record file aside under a name no earlier backup has.
void keepUnreadableAside(const fs::path& path) {
    if (holdsNoLostRecord(path)) return;
    for (int attempt = 0; attempt < 1000; ++attempt) {
        fs::path backup = path;
        backup += attempt == 0 ? std::string(".unreadable") : ".unreadable." + std::to_string(attempt);
        std::error_code error;
        if (fs::exists(backup, error) || error) continue;
        fs::rename(path, backup, error);
        if (error) throw StorageError("could not keep the unreadable file aside", path, error.value());
        Log::warning("storage: {} could not be read; kept as {} before saving over it", path.string(),
                     backup.string());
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

bool SavingSystem::saveText(std::string_view fileBaseName, const std::string& text) {
    fs::path path;
    if (!filePath(fileBaseName, path)) return false;
    try {
        std::error_code error;
        if (!fs::is_directory(path.parent_path(), error)) {
            Log::info("{} doesnt exist", path.parent_path().string());
            DataFolder::sub(kStorageFolder);
        }
        keepUnreadableAside(path);
        engine::storage::writeFileAtomic(path, text);
        return true;
    } catch (const StorageError& error) {
        Log::error("storage: {} not saved, the record stays changed in memory only: {}", path.string(),
                   error.what());
        return false;
    }
}
