// Saving and loading records as files: defaults for missing or corrupt files, and a corrupt file
// is kept for the user until the game saves over it.
#include "engine/storage/RecordFile.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/storage/AtomicFile.h"
#include "unit/engine/storage/ExampleRecord.h"
#include "unit/engine/storage/StorageTestSupport.h"

namespace storage_test {
namespace {

namespace fs = std::filesystem;
using engine::LogLevel;
using engine::storage::JsonStyle;
using engine::storage::loadRecord;
using engine::storage::LoadResult;
using engine::storage::readFile;
using engine::storage::saveRecord;
using engine::storage::toJsonString;

// Changes a number, a string, an enum list and a list of records, and leaves the rest at their
// defaults.
Example changed() {
    Example e;
    e.coins = 42;
    e.name = "Ana";
    e.cars = {Car::Buggy};
    e.results = {{3, 80.5, "Port"}};
    return e;
}

TEST(StorageRecordFile, SavedRecordLoadsBackInEitherStyle) {
    TempFolder folder;
    const fs::path path = folder / "Settings.json";
    for (JsonStyle style : {JsonStyle::Compact, JsonStyle::Pretty}) {
        ASSERT_TRUE(saveRecord(changed(), path, style));
        // The file must hold the JSON text and nothing more, not even a final newline. Both styles
        // use one path, so the second pass also shows that a save replaces a longer or shorter
        // older file completely.
        EXPECT_EQ(readFile(path), toJsonString(changed(), style));
        Example loaded;
        EXPECT_EQ(loadRecord(loaded, path), LoadResult::Loaded);
        EXPECT_TRUE(loaded == changed());
    }
}

TEST(StorageRecordFile, MissingFileKeepsDefaultsQuietly) {
    TempFolder folder;
    Example loaded;
    LogCapture log;
    // A missing file is an ordinary case with its own result, so callers can tell it from a
    // damaged one, and nothing is logged.
    EXPECT_EQ(loadRecord(loaded, folder / "Settings.json"), LoadResult::Missing);
    EXPECT_TRUE(loaded == Example{});
    EXPECT_TRUE(log.lines.empty());
    // Loading must not create the file either.
    EXPECT_EQ(folder.entries(), std::set<std::string>{});
}

TEST(StorageRecordFile, CorruptFileKeepsDefaultsAndIsLeftForTheUser) {
    // A cut-off object, a list, an empty file, bytes that are not UTF-8 and one brace too many. An
    // empty file is Corrupt, not Missing.
    const std::vector<std::string> contents = {"{\"coins\":5", "[1,2]", "", "\xff\xfe", "{\"coins\":5}}"};
    for (const std::string& text : contents) {
        TempFolder folder;
        const fs::path path = folder / "Statistics.json";
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before loadRecord opens it.
        std::ofstream(path, std::ios::binary) << text;
        Example loaded;
        LogCapture log;
        EXPECT_EQ(loadRecord(loaded, path), LoadResult::Corrupt) << text;
        EXPECT_TRUE(loaded == Example{}) << text;
        EXPECT_TRUE(log.contains(LogLevel::Error, path.string())) << text;
        // Loading must leave the damaged file byte for byte as it was, so that the user can still
        // rescue it.
        EXPECT_EQ(readFile(path), text);

        // The next save replaces it.
        ASSERT_TRUE(saveRecord(changed(), path));
        EXPECT_EQ(loadRecord(loaded, path), LoadResult::Loaded);
        EXPECT_TRUE(loaded == changed());
    }
}

TEST(StorageRecordFile, UnreadableFileCountsAsCorrupt) {
    TempFolder folder;
    // A folder with the file's name exists but cannot be read as a file. Unlike removed
    // permissions, this also works when the tests run as root.
    fs::create_directory(folder / "Settings.json");
    Example loaded;
    LogCapture log;
    EXPECT_EQ(loadRecord(loaded, folder / "Settings.json"), LoadResult::Corrupt);
    EXPECT_TRUE(loaded == Example{});
    EXPECT_EQ(log.count(LogLevel::Error), 1u);
}

TEST(StorageRecordFile, FailedSaveIsReportedAndLogged) {
    TempFolder folder;
    LogCapture log;
    // Saving does not create missing parent folders, so this path must fail.
    EXPECT_FALSE(saveRecord(changed(), folder / "no-such-folder" / "Settings.json"));
    EXPECT_TRUE(log.contains(LogLevel::Error, "Settings.json"));
    // The failed save leaves neither the missing folder nor a temporary file behind.
    EXPECT_EQ(folder.entries(), std::set<std::string>{});
}

}  // namespace
}  // namespace storage_test
