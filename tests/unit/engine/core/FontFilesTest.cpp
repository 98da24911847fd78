// The typeface search: the override variable wins, data folders are searched in order with empty
// entries and folders without the file passed over, and no file found is nullopt.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "engine/core/FontFiles.h"

namespace {

// Sets or clears an environment variable for one test and puts the old value back after it.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

class FontFiles : public ::testing::Test {
protected:
    FontFiles() {
        root = std::filesystem::temp_directory_path() / ("tiltrally-fonts-" + std::to_string(::getpid()));
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "empty");
        // A folder named like the font is no font file.
        std::filesystem::create_directories(root / "folder/fonts/truetype/dejavu/DejaVuSans.ttf");
        for (const char* dir : {"first", "second"}) {
            std::filesystem::create_directories(root / dir / "fonts/truetype/dejavu");
            std::ofstream(font(dir)) << "not read here";
        }
    }
    ~FontFiles() override { std::filesystem::remove_all(root); }

    std::filesystem::path font(const std::string& dir) const { return root / dir / "fonts/truetype/dejavu/DejaVuSans.ttf"; }
    std::string dirs(std::initializer_list<const char*> names) const {
        std::string list;
        for (const char* name : names) list += (list.empty() ? "" : ":") + (*name ? (root / name).string() : "");
        return list;
    }

    std::filesystem::path root;
};

TEST_F(FontFiles, TheOverrideWinsEvenWhereNoFileIs) {
    ScopedEnv override("TILTRALLY_FONT", "no/such/font.ttf");
    ScopedEnv data("XDG_DATA_DIRS", dirs({"first"}).c_str());
    EXPECT_EQ(engine::findDejaVuSans(), std::filesystem::path("no/such/font.ttf"));
}

TEST_F(FontFiles, DataFoldersAreSearchedInOrder) {
    ScopedEnv override("TILTRALLY_FONT", "");  // empty counts as unset
    {
        ScopedEnv data("XDG_DATA_DIRS", (":" + dirs({"empty", "folder", "second", "first"})).c_str());
        EXPECT_EQ(engine::findDejaVuSans(), font("second"));
    }
    {
        ScopedEnv data("XDG_DATA_DIRS", dirs({"first", "second"}).c_str());
        EXPECT_EQ(engine::findDejaVuSans(), font("first"));
    }
    {
        ScopedEnv data("XDG_DATA_DIRS", dirs({"empty", "folder"}).c_str());
        EXPECT_EQ(engine::findDejaVuSans(), std::nullopt);
    }
}

}  // namespace
