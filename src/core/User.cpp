#include "core/User.h"

#include <atomic>
#include <mutex>

#include "core/SavingSystem.h"
#include "engine/core/FrameRate.h"

std::unique_ptr<User> User::instance;

namespace {

// The trainer runs one engine per thread, and their first frames all ask for the instance at
// once: creation is under a lock, and later asks read the published pointer without one.
std::mutex& instanceMutex() {
    static std::mutex mutex;
    return mutex;
}
std::atomic<User*> published{nullptr};

}  // namespace

User::User() {
    // A record that could not be read starts from its defaults; its file is left alone until
    // that record is next saved.
    bool success = false;
    settings = SavingSystem::Read<Settings>(success);
    if (!success) settings = Settings{};
    raceStatistics = SavingSystem::Read<RaceStatistics>(success);
    if (!success) raceStatistics = RaceStatistics{};
    userInformation = SavingSystem::Read<UserInformation>(success);
    if (!success) userInformation = UserInformation{};
}

User& User::Instance() {
    if (User* user = published.load(std::memory_order_acquire)) return *user;
    std::lock_guard<std::mutex> lock(instanceMutex());
    if (!instance) {
        instance.reset(new User());
        published.store(instance.get(), std::memory_order_release);
    }
    return *instance;
}

void User::DiscardInstance() {
    std::lock_guard<std::mutex> lock(instanceMutex());
    published.store(nullptr, std::memory_order_release);
    instance.reset();
}

void User::AdjustFrameRate() const {
    if (engine::FrameRate::vSyncCount() <= 0) {
        engine::FrameRate::setTarget(-1);
        return;
    }
    switch (settings.graphicsSetting) {
        case Settings::GraphicsSetting::LOW: engine::FrameRate::setTarget(30); break;
        case Settings::GraphicsSetting::MEDIUM: engine::FrameRate::setTarget(60); break;
        case Settings::GraphicsSetting::HIGH: engine::FrameRate::setTarget(120); break;
    }
}
