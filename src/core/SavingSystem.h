// Writes and reads the player's records as JSON files in the folder "storage" of the private
// data folder. Runs on the main thread; every file operation is synchronous.
//
// What the saving system guarantees beyond a plain write and read, so that no progress is lost:
// - a write replaces the file atomically: a crash mid-write leaves the old file;
// - a file the record cannot take in whole (unreadable for any reason, not a regular file, too large,
//   not JSON, wrong types, entries dropped as impossible, members the record does not know) is
//   moved aside ("<name>.json.unreadable", never over an earlier backup) before a save replaces
//   it, or the save is refused; a read never writes anything;
// - a failed write is logged, said on standard error, counted (AnySaveFailed) and reported as
//   false, never thrown at the caller;
// - values read back are checked: unknown enum values and wrong types keep the field's default,
//   and a record may declare `void validateAfterRead()` to bring its other fields into range.
#pragma once

#include <concepts>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

#include "core/ISaveable.h"
#include "engine/storage/Json.h"
#include "engine/storage/RecordFile.h"

template <class T>
concept SaveableRecord = std::derived_from<T, ISaveable> && engine::storage::Record<T> &&
                         std::is_default_constructible_v<T>;

class SavingSystem {
public:
    static constexpr const char* kStorageFolder = "storage";

    // Writes the record to its file. False, with an error logged, when it could not be written;
    // the file on disk is then as it was (or moved aside when it was unreadable).
    template <SaveableRecord T>
    static bool Save(const T& objectToBeSaved) {
        return saveText(objectToBeSaved.GetFilename(), engine::storage::toJsonString(objectToBeSaved),
                        [](const engine::storage::Json& stored) { return TakesInWhole<T>(stored); });
    }

    // Whether a record of type T read from `stored` would write all of it back: nothing dropped,
    // nothing of the wrong type, no member it does not know.
    template <SaveableRecord T>
    static bool TakesInWhole(const engine::storage::Json& stored) {
        T record;
        if (!engine::storage::fromJson(record, stored)) return false;
        if constexpr (requires { record.validateAfterRead(); }) record.validateAfterRead();
        return engine::storage::detail::covers(engine::storage::toJson(record), stored);
    }

    // True once any save of this run has failed; a headless run ends with a failure status then.
    static bool AnySaveFailed();

    // The record from its file, or a new one with its defaults when there is no readable file.
    // success is true only when a file was read.
    template <SaveableRecord T>
    static T Read(bool& success) {
        success = false;
        T record;
        std::filesystem::path path;
        if (!filePath(record.GetFilename(), path)) return record;
        if (engine::storage::loadRecord(record, path) != engine::storage::LoadResult::Loaded) return record;
        if constexpr (requires { record.validateAfterRead(); }) record.validateAfterRead();
        success = true;
        return record;
    }

    // Where a record with this base name lives; nothing is created. False, logged, when the data
    // folder cannot be named or the name would leave the storage folder.
    static bool filePath(std::string_view fileBaseName, std::filesystem::path& out);

private:
    using StoredCheck = std::function<bool(const engine::storage::Json&)>;
    static bool saveText(std::string_view fileBaseName, const std::string& text, const StoredCheck& takesInWhole);
};
