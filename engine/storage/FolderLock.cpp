/*
 * Holds an exclusive flock on the folder itself for the object's lifetime, with fd_ as the only
 * state: an open descriptor while locked, -1 after a failure.
 */
#include "engine/storage/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "engine/core/Log.h"

namespace engine::storage {

FolderLock::FolderLock(const std::filesystem::path& folder) {
    std::error_code error;
    // The error is not reported here: a folder that still does not exist fails to open below.
    std::filesystem::create_directories(folder, error);
    fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) {
        Log::warning("storage: cannot lock '{}': {}", folder.string(), std::strerror(errno));
        return;
    }
    while (::flock(fd_, LOCK_EX) != 0) {
        // A signal cut the wait short; wait again.
        if (errno == EINTR) continue;
        Log::warning("storage: cannot lock '{}': {}", folder.string(), std::strerror(errno));
        ::close(fd_);
        fd_ = -1;
        return;
    }
}

FolderLock::~FolderLock() {
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
}

}  // namespace engine::storage
