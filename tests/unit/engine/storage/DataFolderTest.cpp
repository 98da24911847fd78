// Where the data folder is, in which order the sources count, and which names cannot leave it.
#include "engine/storage/DataFolder.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/storage/StorageError.h"
#include "unit/engine/storage/StorageTestSupport.h"

namespace storage_test {
namespace {

namespace fs = std::filesystem;
using engine::storage::DataFolder;
using engine::storage::StorageError;
using Env = std::optional<std::string>;

// The tests set an override, environment variables or both, mostly to paths in a temporary folder,
// and check which root DataFolder picks and what it creates below it. The override is static state
// that would outlive a test, so it is cleared before and after each one. An override wins over the
// environment, so tests about folders and names set only that.
class StorageDataFolder : public ::testing::Test {
protected:
    void SetUp() override { DataFolder::clearOverride(); }
    void TearDown() override { DataFolder::clearOverride(); }

    // Takes all three variables together, so that no value from the machine running the test slips
    // into a case. An absent value and an empty string are different inputs here.
    void setEnvironment(const Env& dataDir, const Env& xdg, const Env& home) {
        dataDir_.set(dataDir);
        xdg_.set(xdg);
        home_.set(home);
    }

    TempFolder temp;
    EnvGuard dataDir_{"TILTRALLY_DATA_DIR"};
    EnvGuard xdg_{"XDG_DATA_HOME"};
    EnvGuard home_{"HOME"};
};

TEST_F(StorageDataFolder, ResolvesInOrderOverrideDataDirXdgHome) {
    const std::string over = (temp / "override").string();
    const std::string data = (temp / "data").string();
    const std::string xdg = (temp / "xdg").string();
    const std::string home = (temp / "home").string();
    const fs::path fromXdg = temp / "xdg" / "tiltrally";
    const fs::path fromHome = temp / "home" / ".local" / "share" / "tiltrally";
    // One row of the table: the four sources in order of rank, then the root they should lead to.
    struct Case {
        Env override_, dataDir, xdg, home;
        fs::path expected;
    };
    const std::vector<Case> cases = {
        {over, data, xdg, home, over},
        {{}, data, xdg, home, data},
        {{}, {}, xdg, home, fromXdg},
        {{}, "", xdg, home, fromXdg},                  // empty counts as unset
        {{}, {}, "relative/xdg", home, fromHome},      // XDG paths must be absolute
        {{}, {}, "", home, fromHome},
        {{}, {}, {}, home, fromHome},
    };
    for (const Case& c : cases) {
        setEnvironment(c.dataDir, c.xdg, c.home);
        // A row without an override must clear it, or the one set by an earlier row would keep
        // winning.
        if (c.override_) DataFolder::setOverride(*c.override_);
        else DataFolder::clearOverride();
        // The override and the data directory are used as they stand, while the XDG and home paths
        // get further folders appended.
        EXPECT_EQ(DataFolder::root(), c.expected);
    }
}

TEST_F(StorageDataFolder, NoSourceAtAllIsAClearError) {
    setEnvironment({}, {}, {});
    // There is no silent fallback, for instance to the current folder.
    EXPECT_THROW(DataFolder::root(), StorageError);
    // An empty override is refused when it is set, not later when the root is asked for.
    EXPECT_THROW(DataFolder::setOverride(""), StorageError);
}

TEST_F(StorageDataFolder, ARelativeOverrideIsPinnedToTheCurrentFolder) {
    DataFolder::setOverride("saves/../saves/main");
    // The path becomes absolute and its parent step is folded away: saves/../saves/main ends as
    // saves/main.
    EXPECT_EQ(DataFolder::root(), fs::current_path() / "saves" / "main");
}

TEST_F(StorageDataFolder, SubAndFileCreateFoldersUnderTheRoot) {
    DataFolder::setOverride(temp / "root");
    EXPECT_EQ(DataFolder::sub("storage"), temp / "root" / "storage");
    EXPECT_TRUE(fs::is_directory(temp / "root" / "storage"));
    // A name may hold several levels, and all missing ones are created, including the root itself.
    EXPECT_EQ(DataFolder::sub("replays/hills"), temp / "root" / "replays" / "hills");
    EXPECT_TRUE(fs::is_directory(temp / "root" / "replays" / "hills"));

    EXPECT_EQ(DataFolder::file("storage", "Settings.json"), temp / "root" / "storage" / "Settings.json");
    // file() prepares the folder and returns the path; creating the file is left to the caller.
    EXPECT_FALSE(fs::exists(temp / "root" / "storage" / "Settings.json"));
    EXPECT_EQ(DataFolder::file("pairing", ".hidden list"), temp / "root" / "pairing" / ".hidden list");
    EXPECT_TRUE(fs::is_directory(temp / "root" / "pairing"));
}

TEST_F(StorageDataFolder, AFileInTheWayOfASubFolderIsAnError) {
    DataFolder::setOverride(temp.path());
    // The stream is a temporary, closed at the end of this statement, so the file is in place
    // before sub() is called.
    std::ofstream(temp / "storage") << "not a folder";
    EXPECT_THROW(DataFolder::sub("storage"), StorageError);
}

TEST_F(StorageDataFolder, NamesThatCouldLeaveTheRootAreRefused) {
    DataFolder::setOverride(temp / "root");
    // Besides parent steps, this covers absolute paths, empty parts as in a//b and a/, single dots
    // and backslashes. The name with a null byte needs the explicit length, since a plain literal
    // would end at the null and become just a.
    const std::vector<std::string> folders = {
        "", "/etc", "..", "../x", "a/../../x", "a/./b", ".", "a//b", "a/", "..\\x", std::string("a\0b", 3),
    };
    for (const std::string& name : folders) {
        EXPECT_FALSE(DataFolder::isSafeFolderName(name)) << name;
        EXPECT_THROW(DataFolder::sub(name), StorageError) << name;
    }
    // A file name is a single part, so any slash is refused, even in a/b, which would do as a
    // folder. 256 characters is one more than the longest name accepted below.
    const std::vector<std::string> files = {
        "", ".", "..", "a/b", "/x", "../x", "..\\x", std::string("a\0b", 3), std::string(256, 'f'),
    };
    for (const std::string& name : files) {
        EXPECT_FALSE(DataFolder::isSafeFileName(name)) << name;
        // The folder name is valid here, so the file name must be checked before the folder is
        // made; otherwise the check for an empty temporary folder below would find it.
        EXPECT_THROW(DataFolder::file("storage", name), StorageError) << name;
    }
    // Nothing was made anywhere for a refused name.
    EXPECT_EQ(temp.entries(), std::set<std::string>{});

    // Dots are refused only when they make up a whole part as . or .., so a leading dot or two
    // dots inside a name are fine.
    for (const std::string name : {"storage", "replays/hills", ".cache", "a..b"})
        EXPECT_TRUE(DataFolder::isSafeFolderName(name)) << name;
    // Three dots are an ordinary name, and 255 characters is the longest allowed.
    for (const std::string& name : std::vector<std::string>{"Settings.json", "...", "..x", std::string(255, 'f')})
        EXPECT_TRUE(DataFolder::isSafeFileName(name)) << name;
}

}  // namespace
}  // namespace storage_test
