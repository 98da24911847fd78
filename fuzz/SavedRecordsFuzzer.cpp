// A saved record file as anyone could have left it: read into each record over its defaults,
// checked, and written back. A record must write what it read in a form it reads again the same.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/RaceStatistics.h"
#include "core/SavingSystem.h"
#include "core/Settings.h"
#include "core/UserInformation.h"
#include "engine/storage/Json.h"
#include "testbench/FastestTime.h"

namespace {

template <class T>
void readAndWriteBack(std::string_view text) {
    engine::storage::Json stored;
    if (!engine::storage::detail::parseObject(text, "fuzz input", stored)) return;
    T record;
    engine::storage::fromJson(record, stored);
    if constexpr (requires { record.validateAfterRead(); }) record.validateAfterRead();
    SavingSystem::TakesInWhole<T>(stored);
    const std::string written = engine::storage::toJsonString(record);
    T again;
    if (!engine::storage::fromJsonString(again, written)) std::abort();  // what we wrote, we must read
    if (engine::storage::toJsonString(again) != written) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    readAndWriteBack<Settings>(text);
    readAndWriteBack<UserInformation>(text);
    readAndWriteBack<RaceStatistics>(text);
    readAndWriteBack<FastestTime>(text);
    return 0;
}
