// Resolves and creates the private data folder, refusing names that could reach outside it.
#include "engine/storage/DataFolder.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <system_error>

#include "engine/storage/StorageError.h"

namespace engine::storage {
namespace {

namespace fs = std::filesystem;

// NAME_MAX on the file systems the game runs on.
constexpr std::size_t kMaxFileNameBytes = 255;

std::optional<fs::path>& overrideFolder() {
    static std::optional<fs::path> folder;
    return folder;
}

std::optional<fs::path> environmentPath(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return std::nullopt;
    return fs::path(value);
}

// Writes a NUL byte as a backslash and 0, since a C string of the message would otherwise end
// there.
std::string printable(std::string_view name) {
    std::string out;
    for (char c : name) out += (c == '\0') ? std::string("\\0") : std::string(1, c);
    return out;
}

}  // namespace

void DataFolder::setOverride(fs::path folder) {
    if (folder.empty()) throw StorageError("the data folder given is empty", folder);
    // Made absolute now, so a later change of working directory does not move the data.
    overrideFolder() = fs::absolute(folder).lexically_normal();
}

void DataFolder::clearOverride() { overrideFolder().reset(); }

// The first source that is set wins: override, TILTRALLY_DATA_DIR, XDG_DATA_HOME, HOME. A relative
// XDG_DATA_HOME is passed over; with HOME=/home/x the last gives /home/x/.local/share/tiltrally.
// Nothing is created here.
fs::path DataFolder::root() {
    if (overrideFolder()) return *overrideFolder();
    if (auto dir = environmentPath("TILTRALLY_DATA_DIR")) return fs::absolute(*dir).lexically_normal();
    if (auto xdg = environmentPath("XDG_DATA_HOME"); xdg && xdg->is_absolute()) return *xdg / "tiltrally";
    if (auto home = environmentPath("HOME")) return *home / ".local" / "share" / "tiltrally";
    throw StorageError("no data folder: set HOME or TILTRALLY_DATA_DIR, or pass --data-dir", fs::path());
}

fs::path DataFolder::sub(std::string_view folder) {
    if (!isSafeFolderName(folder)) {
        throw StorageError("unsafe data sub-folder name (absolute, '..', '.' or empty part)", printable(folder));
    }
    // The check above has to come first: joining an absolute path with / would replace root()
    // altogether.
    const fs::path path = root() / fs::path(std::string(folder));
    std::error_code error;
    fs::create_directories(path, error);
    if (error) throw StorageError("cannot create data folder", path, error.value());
    if (!fs::is_directory(path, error)) throw StorageError("data folder is not a folder", path, ENOTDIR);
    return path;
}

fs::path DataFolder::file(std::string_view folder, std::string_view fileName) {
    if (!isSafeFileName(fileName)) {
        throw StorageError("unsafe data file name (empty, '.', '..', a path separator or too long)",
                           printable(fileName));
    }
    // Creates the folder but not the file, and a bad file name has been refused before anything is
    // made.
    return sub(folder) / fs::path(std::string(fileName));
}

bool DataFolder::isSafeFileName(std::string_view name) {
    if (name.empty() || name == "." || name == ".." || name.size() > kMaxFileNameBytes) return false;
    // The length 3 is given because the NUL in the literal would otherwise end the set after the
    // two slashes.
    return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

// Each part between slashes must pass as a file name. For a/b, slash is 1 and start becomes 2,
// then b is the last part; a//b and a/ fail on an empty part.
bool DataFolder::isSafeFolderName(std::string_view name) {
    if (name.empty()) return false;
    std::size_t start = 0;
    for (;;) {
        const std::size_t slash = name.find('/', start);
        const std::string_view part = name.substr(start, slash == std::string_view::npos ? name.npos : slash - start);
        if (!isSafeFileName(part)) return false;  // also catches a leading '/' (empty first part)
        if (slash == std::string_view::npos) return true;
        start = slash + 1;
    }
}

}  // namespace engine::storage
