// The player's three saved records, loaded from their files on the first use and held for the
// rest of the run. Owners change them in place and save them; they are never reloaded.
#pragma once

#include <memory>

#include "core/RaceStatistics.h"
#include "core/Settings.h"
#include "core/UserInformation.h"

class User {
public:
    // The process-wide instance, created and loaded on first use, also when several threads ask
    // first at once. Loading never writes a file.
    static User& Instance();
    // Drops the instance so that the next Instance() loads the files again (tests, or a run
    // that switches its data folder), while no other thread holds it.
    static void DiscardInstance();

    // The engine's target frame rate from the graphics setting: 30, 60 or 120 frames per second
    // while vertical sync is on, else the platform default.
    void AdjustFrameRate() const;

    UserInformation userInformation;
    Settings settings;
    RaceStatistics raceStatistics;

private:
    User();
    static std::unique_ptr<User> instance;
};
