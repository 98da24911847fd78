// Builds the message once, so what() reads the same in the log as in a test failure.
#include "engine/storage/StorageError.h"

#include <fmt/format.h>

#include <system_error>

namespace engine::storage {
namespace {

std::string describe(const std::string& what, const std::filesystem::path& path, int errorNumber) {
    if (errorNumber == 0) return fmt::format("{}: '{}'", what, path.string());
    // std::system_category().message is thread-safe, unlike strerror.
    return fmt::format("{}: '{}': {}", what, path.string(), std::system_category().message(errorNumber));
}

}  // namespace

StorageError::StorageError(const std::string& what, std::filesystem::path path, int errorNumber)
    : std::runtime_error(describe(what, path, errorNumber)), path_(std::move(path)), errorNumber_(errorNumber) {}

}  // namespace engine::storage
