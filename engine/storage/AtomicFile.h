// Whole-file reads and crash-safe whole-file writes for the game's saved data.
#pragma once

#include <cstddef>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace engine::storage {

// Replaces the file at `path` with `contents` so that a crash or power cut leaves either the old
// file or the new one, never a torn mix: the text goes to a temporary file in the same folder,
// is flushed to disk, renamed over the target, and the folder itself is flushed.
// Throws StorageError (path and system reason) when the file could not be replaced; the old file
// is then left as it was and the temporary file is removed. The folder must already exist.
// A failure to flush the folder after the rename only logs a warning: the new file is in place
// by then, and saying "failed" would wrongly suggest the old one survived.
// Temporary files of this target left by a process that no longer runs (killed mid-write) are
// removed first.
void writeFileAtomic(const std::filesystem::path& path, std::string_view contents);

// The whole file, or nothing when no file exists at `path`.
// Throws StorageError when a file is there but cannot be read: not a regular file (a folder, a
// device, a pipe), no permission, an I/O error, or more than maxBytes long.
std::optional<std::string> readFile(const std::filesystem::path& path,
                                    std::size_t maxBytes = std::numeric_limits<std::size_t>::max());

}  // namespace engine::storage
