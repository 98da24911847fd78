// The game's private data folder, where saved records, pairings and replays live.
// Resolution order: the override (from --data-dir), else $TILTRALLY_DATA_DIR,
// else $XDG_DATA_HOME/tiltrally, else $HOME/.local/share/tiltrally. Empty variables count as unset,
// and a relative XDG_DATA_HOME is ignored as the XDG base directory rules require.
// Used from the main thread only.
#pragma once

#include <filesystem>
#include <string_view>

namespace engine::storage {

class DataFolder {
public:
    // A relative override is made absolute against the current folder at the time of the call.
    // Throws StorageError for an empty path.
    static void setOverride(std::filesystem::path folder);
    static void clearOverride();

    // The resolved root; not created. Throws StorageError when nothing names a folder (no HOME).
    static std::filesystem::path root();

    // root()/folder, created with its parents when missing. `folder` is relative and may have
    // several parts ("storage", "replays/hills"). Throws StorageError for a name that could leave
    // the root (see isSafeFolderName) or when the folder cannot be created.
    static std::filesystem::path sub(std::string_view folder);

    // sub(folder)/fileName, the folder created, the file not. Throws StorageError for an unsafe name.
    static std::filesystem::path file(std::string_view folder, std::string_view fileName);

    // One path part: not empty, not "." or "..", no '/', '\\' or NUL, at most 255 bytes.
    static bool isSafeFileName(std::string_view name);
    // One or more safe file names joined by '/': not absolute, no empty, "." or ".." part.
    static bool isSafeFolderName(std::string_view name);
};

}  // namespace engine::storage
