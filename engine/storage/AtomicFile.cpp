// POSIX implementation of the whole-file helpers; EINTR and short writes are retried.
#include "engine/storage/AtomicFile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "engine/storage/StorageError.h"

namespace engine::storage {
namespace {

namespace fs = std::filesystem;

// Unique within the process; the pid keeps two running games (or tests) apart.
std::string temporaryPrefixFor(const fs::path& target) { return "." + target.filename().string() + ".tmp-"; }

// Builds the temporary name in the target's own folder, since rename() cannot cross file systems.
// For save.json the first call in process 4242 gives .save.json.tmp-4242-0, and the next call ends
// in -1.
fs::path temporaryPathFor(const fs::path& folder, const fs::path& target) {
    static std::atomic<unsigned> counter{0};
    return folder / (temporaryPrefixFor(target) + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1)));
}

// A write killed half way leaves its temporary file; the next write of the same target removes
// those whose writing process is gone. Files of running processes (another game) are left alone.
void removeStaleTemporaries(const fs::path& folder, const fs::path& target) {
    const std::string prefix = temporaryPrefixFor(target);
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.rfind(prefix, 0) != 0) continue;
        // For .save.json.tmp-4242-0 the rest is 4242-0, so dash is 4 and the pid is 4242. Names
        // without a number before the dash are skipped.
        const std::string rest = name.substr(prefix.size());
        const auto dash = rest.find('-');
        if (dash == std::string::npos || dash == 0) continue;
        long pid = 0;
        try {
            pid = std::stol(rest.substr(0, dash));
        } catch (...) {
            continue;
        }
        // Another thread of this process may still be writing its file; zero and negative values
        // would make kill() address process groups.
        if (pid <= 0 || pid == ::getpid()) continue;
        // Signal 0 sends nothing and just tests for the process. ESRCH alone proves it is gone;
        // EPERM means it runs under another user.
        if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
        std::error_code ignored;
        if (fs::remove(it->path(), ignored))
            Log::info("storage: removed '{}', left by a write that never finished", it->path().string());
    }
}

// write() may take fewer bytes than asked: if 4 of 10 go out, data moves on by 4 and left drops to
// 6. Empty contents succeed at once, and on false errno still holds the reason.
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

// A rename changes the folder's entries, so the folder needs its own flush for the new name to
// survive a power cut.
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
    removeStaleTemporaries(folder, path);
    const fs::path temporary = temporaryPathFor(folder, path);

    // O_EXCL refuses a name that already exists, so no other writer's file is opened and
    // overwritten.
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) throw StorageError("cannot create a temporary file to write", path, errno);

    auto fail = [&](const char* what) {
        // Saved first because close() and unlink() may change errno.
        const int error = errno;
        if (fd >= 0) ::close(fd);
        ::unlink(temporary.c_str());
        throw StorageError(what, path, error);
    };
    if (!writeAll(fd, contents)) fail("cannot write");
    // Must come before the rename, or a crash could leave the final name on data that had not
    // reached the disk.
    if (::fsync(fd) != 0) fail("cannot flush to disk");
    const int closed = ::close(fd);
    // The descriptor is given up even if close() failed; -1 keeps fail() from closing a number
    // another thread may have reused.
    fd = -1;
    if (closed != 0) fail("cannot finish writing");
    if (::rename(temporary.c_str(), path.c_str()) != 0) fail("cannot replace");
    syncFolder(folder);
}

std::optional<std::string> readFile(const fs::path& path, std::size_t maxBytes) {
    // Not blocking, so a pipe in the file's place is refused below rather than waited on.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT) return std::nullopt;
        throw StorageError("cannot open", path, errno);
    }
    auto fail = [&](const char* what, int error) {
        ::close(fd);
        throw StorageError(what, path, error);
    };
    struct stat info {};
    // Asks about the open descriptor, not the path, so the file checked is the file read even if
    // the path is replaced meanwhile.
    if (::fstat(fd, &info) != 0) fail("cannot read", errno);
    if (S_ISDIR(info.st_mode)) fail("cannot read", EISDIR);
    if (!S_ISREG(info.st_mode)) fail("is not a regular file, cannot read", EINVAL);
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) fail("is larger than any record, not read", EFBIG);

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
        // Checked again because the file may grow after fstat(); a size equal to maxBytes still
        // passes.
        if (contents.size() > maxBytes) fail("is larger than any record, not read", EFBIG);
    }
    ::close(fd);
    return contents;
}

}  // namespace engine::storage
