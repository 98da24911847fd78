// The one exception the storage module throws: what failed, on which path, and the system's reason.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

namespace engine::storage {

class StorageError : public std::runtime_error {
public:
    // errorNumber is an errno value, or 0 when the failure is not the system's (a bad name, say).
    StorageError(const std::string& what, std::filesystem::path path, int errorNumber = 0);

    const std::filesystem::path& path() const { return path_; }
    int errorNumber() const { return errorNumber_; }

private:
    std::filesystem::path path_;
    int errorNumber_;
};

}  // namespace engine::storage
