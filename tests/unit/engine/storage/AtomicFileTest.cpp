// Whole-file writes: contents replaced exactly, and a failed write changes nothing in the folder.
#include "engine/storage/AtomicFile.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <fstream>
#include <functional>
#include <map>

#include "engine/storage/StorageError.h"
#include "unit/engine/storage/StorageTestSupport.h"

namespace storage_test {
namespace {

namespace fs = std::filesystem;
using engine::storage::readFile;
using engine::storage::StorageError;
using engine::storage::writeFileAtomic;

void writePlain(const fs::path& path, const std::string& contents) {
    std::ofstream(path, std::ios::binary) << contents;
}

// Every entry below a folder with the bytes of each file, to show a failed write touched nothing.
std::map<std::string, std::string> snapshot(const fs::path& folder) {
    std::map<std::string, std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = fs::relative(entry.path(), folder).string();
        if (entry.is_directory()) {
            entries[name] = "<folder>";
            continue;
        }
        const std::string contents = readFile(entry.path()).value();
        // Long contents are summarised so that a failure message stays readable.
        entries[name] = contents.size() <= 64 ? contents
                                              : std::to_string(contents.size()) + " bytes, hash " +
                                                    std::to_string(std::hash<std::string>{}(contents));
    }
    return entries;
}

TEST(StorageAtomicFile, EachWriteReplacesTheWholeFile) {
    TempFolder folder;
    const fs::path target = folder / "Settings.json";
    const std::vector<std::string> writes = {
        "a first, rather long line of contents",
        "short",  // shorter than before: nothing of the old file may remain
        "",
        std::string("bin\0ary\xff\n", 9),
        std::string(300000, 'x'),
    };
    for (const std::string& contents : writes) {
        writeFileAtomic(target, contents);
        EXPECT_EQ(readFile(target), contents);
        EXPECT_EQ(folder.entries(), std::set<std::string>{"Settings.json"});
    }
}

TEST(StorageAtomicFile, ReadTellsMissingFromUnreadable) {
    TempFolder folder;
    EXPECT_EQ(readFile(folder / "absent.json"), std::nullopt);
    fs::create_directory(folder / "a-folder");
    EXPECT_THROW(readFile(folder / "a-folder"), StorageError);
}

// Lowers the file size limit so that writing a large file fails part-way, as a full disk would.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        oldSignal_ = std::signal(SIGXFSZ, SIG_IGN);  // get EFBIG instead of being killed
        rlimit lowered = old_;
        lowered.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldSignal_);
    }

private:
    rlimit old_{};
    void (*oldSignal_)(int) = nullptr;
};

struct FailureCase {
    const char* name;
    std::function<fs::path(const TempFolder&)> setUp;  // returns the target to write
    std::size_t bytesToWrite;
    rlim_t fileSizeLimit = RLIM_INFINITY;
};

TEST(StorageAtomicFile, AFailedWriteLeavesTheFolderAsItWasAndSaysWhere) {
    const std::vector<FailureCase> cases = {
        {"target is a folder",
         [](const TempFolder& f) {
             fs::create_directory(f / "Settings.json");
             writePlain(f / "Settings.json" / "inside", "kept");
             return f / "Settings.json";
         },
         10},
        {"folder missing", [](const TempFolder& f) { return f / "missing" / "Settings.json"; }, 10},
        {"write cut short",
         [](const TempFolder& f) {
             writePlain(f / "Settings.json", "old contents");
             return f / "Settings.json";
         },
         1 << 20, 64 * 1024},
    };
    for (const FailureCase& c : cases) {
        TempFolder folder;
        const fs::path target = c.setUp(folder);
        const auto before = snapshot(folder.path());
        try {
            FileSizeLimit limit(c.fileSizeLimit);
            writeFileAtomic(target, std::string(c.bytesToWrite, 'n'));
            ADD_FAILURE() << c.name << ": no error reported";
        } catch (const StorageError& error) {
            EXPECT_EQ(error.path(), target) << c.name;
            EXPECT_NE(error.errorNumber(), 0) << c.name;
            EXPECT_NE(std::string(error.what()).find(target.string()), std::string::npos) << error.what();
        }
        EXPECT_EQ(snapshot(folder.path()), before) << c.name;
    }
}

}  // namespace
}  // namespace storage_test
