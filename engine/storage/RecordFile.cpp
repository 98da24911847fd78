// File side of saving and loading records: turns storage failures into results and log lines.
#include "engine/storage/RecordFile.h"

#include "engine/storage/AtomicFile.h"
#include "engine/storage/StorageError.h"

namespace engine::storage::detail {

// Turns a StorageError into false; other exceptions still reach the caller.
bool saveText(const std::filesystem::path& path, const std::string& text) {
    try {
        writeFileAtomic(path, text);
        return true;
    } catch (const StorageError& error) {
        Log::error("storage: record not saved: {}", error.what());
        return false;
    }
}

// Sets out only when the result is Loaded; otherwise it stays as passed in.
LoadResult loadObject(const std::filesystem::path& path, Json& out) {
    std::optional<std::string> text;
    try {
        text = readFile(path, kMaxRecordBytes);
    } catch (const StorageError& error) {
        Log::error("storage: record not loaded, defaults used: {}", error.what());
        return LoadResult::Corrupt;
    }
    // No text and no exception means no file, which is normal, so nothing is logged.
    if (!text) return LoadResult::Missing;
    // Becomes part of parseObject's error line, so the log tells what happened to the file.
    const std::string origin = "'" + path.string() + "' (kept as it is; defaults used)";
    return parseObject(*text, origin, out) ? LoadResult::Loaded : LoadResult::Corrupt;
}

}  // namespace engine::storage::detail
