// An advisory lock on a folder, held while it lives: two games sharing a data folder take turns at
// a record's read-modify-write instead of one overwriting the other's result.
#pragma once

#include <filesystem>

namespace engine::storage {

class FolderLock {
public:
    // Waits for the lock; the folder is created when missing. Without a lock (a file system that
    // cannot lock, a folder that cannot be made) it logs a warning and holds nothing.
    explicit FolderLock(const std::filesystem::path& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

}  // namespace engine::storage
