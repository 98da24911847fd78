// Saving a record to its own file and loading it back, for the game's saved records.
#pragma once

#include <filesystem>

#include "engine/storage/Json.h"

namespace engine::storage {

enum class LoadResult {
    Loaded,   // the file was read; its members overwrote the record's fields
    Missing,  // no file: the record keeps its defaults, nothing is logged
    Corrupt,  // a file is there but holds no readable record (bad JSON, not an object, unreadable):
              // the record keeps its defaults, an error is logged, and the file is left for the user
};

// No saved record comes near this; a bigger file is refused unread (it would only fill memory).
inline constexpr std::size_t kMaxRecordBytes = 16u * 1024u * 1024u;

namespace detail {
bool saveText(const std::filesystem::path& path, const std::string& text);
LoadResult loadObject(const std::filesystem::path& path, Json& out);
}  // namespace detail

// Writes the record atomically (see writeFileAtomic); the folder must exist.
// False, with an error logged, when the file could not be replaced; the old file is then intact.
template <Record R>
[[nodiscard]] bool saveRecord(const R& record, const std::filesystem::path& path,
                              JsonStyle style = JsonStyle::Compact) {
    return detail::saveText(path, toJsonString(record, style));
}

// Never writes: a corrupt file stays as it is until the game next saves that record.
template <Record R>
LoadResult loadRecord(R& record, const std::filesystem::path& path) {
    Json json;
    const LoadResult result = detail::loadObject(path, json);
    if (result == LoadResult::Loaded) fromJson(record, json);
    return result;
}

}  // namespace engine::storage
