// A scratch private data folder for the saved-record tests, with the User instance dropped
// before and after so each test loads its own files.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "core/User.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/DataFolder.h"
#include "unit/engine/storage/StorageTestSupport.h"

namespace records_test {

namespace fs = std::filesystem;

class SavedRecordsFixture : public ::testing::Test {
protected:
    SavedRecordsFixture() {
        engine::storage::DataFolder::setOverride(data_.path());
        User::DiscardInstance();
    }
    ~SavedRecordsFixture() override {
        User::DiscardInstance();
        engine::storage::DataFolder::clearOverride();
    }

    fs::path storage() const { return data_.path() / "storage"; }
    fs::path file(const std::string& name) const { return storage() / name; }

    void writeFile(const std::string& name, const std::string& contents) const {
        fs::create_directories(storage());
        std::ofstream(file(name), std::ios::binary) << contents;
    }
    std::string readFile(const std::string& name) const {
        return engine::storage::readFile(file(name)).value_or("<missing>");
    }
    // Every file under the data folder with its contents, to show what a call wrote.
    std::map<std::string, std::string> snapshot() const {
        std::map<std::string, std::string> entries;
        for (const auto& entry : fs::recursive_directory_iterator(data_.path())) {
            const std::string name = fs::relative(entry.path(), data_.path()).string();
            entries[name] = entry.is_directory() ? "<folder>" : engine::storage::readFile(entry.path()).value();
        }
        return entries;
    }

    storage_test::TempFolder data_;
    storage_test::LogCapture log_;
};

}  // namespace records_test
