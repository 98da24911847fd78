#include "core/User.h"

#include "core/SavingSystem.h"
#include "engine/core/FrameRate.h"

std::unique_ptr<User> User::instance;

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
    if (!instance) instance.reset(new User());
    return *instance;
}

void User::DiscardInstance() { instance.reset(); }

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
