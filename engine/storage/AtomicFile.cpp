// POSIX implementation of the whole-file helpers; EINTR and short writes are retried.
#include "engine/storage/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>

#include "engine/core/Log.h"
#include "engine/storage/StorageError.h"

namespace engine::storage {
namespace {

namespace fs = std::filesystem;

// Unique within the process; the pid keeps two running games (or tests) apart.
fs::path temporaryPathFor(const fs::path& folder, const fs::path& target) {
    static std::atomic<unsigned> counter{0};
    return folder / ("." + target.filename().string() + ".tmp-" + std::to_string(::getpid()) + "-" +
                     std::to_string(counter.fetch_add(1)));
}

bool writeAll(int fd, std::string_view contents) {
    const char* data = contents.data();
    std::size_t left = contents.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

void syncFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0 || ::fsync(fd) != 0) {
        const int error = errno;
        // Some file systems cannot flush a folder (EINVAL); nothing more can be done there.
        if (error != EINVAL) {
            Log::warning("storage: could not flush folder '{}' after a write: {}", folder.string(),
                         std::system_category().message(error));
        }
    }
    if (fd >= 0) ::close(fd);
}

}  // namespace

void writeFileAtomic(const fs::path& path, std::string_view contents) {
    if (path.filename().empty()) throw StorageError("cannot write a file without a name", path);
    const fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    const fs::path temporary = temporaryPathFor(folder, path);

    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) throw StorageError("cannot create a temporary file to write", path, errno);

    auto fail = [&](const char* what) {
        const int error = errno;
        if (fd >= 0) ::close(fd);
        ::unlink(temporary.c_str());
        throw StorageError(what, path, error);
    };
    if (!writeAll(fd, contents)) fail("cannot write");
    if (::fsync(fd) != 0) fail("cannot flush to disk");
    const int closed = ::close(fd);
    fd = -1;
    if (closed != 0) fail("cannot finish writing");
    if (::rename(temporary.c_str(), path.c_str()) != 0) fail("cannot replace");
    syncFolder(folder);
}

std::optional<std::string> readFile(const fs::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return std::nullopt;
        throw StorageError("cannot open", path, errno);
    }
    auto fail = [&](const char* what, int error) {
        ::close(fd);
        throw StorageError(what, path, error);
    };
    struct stat info {};
    if (::fstat(fd, &info) != 0) fail("cannot read", errno);
    if (S_ISDIR(info.st_mode)) fail("cannot read", EISDIR);

    std::string contents;
    if (info.st_size > 0) contents.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            fail("cannot read", errno);
        }
        if (got == 0) break;
        contents.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return contents;
}

}  // namespace engine::storage
