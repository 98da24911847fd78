/*
 * Saves the record through SavingSystem and replaces a lap count outside the allowed range.
 */
#include "core/UserInformation.h"

#include "core/SavingSystem.h"
#include "engine/core/Log.h"

bool UserInformation::Save() const { return SavingSystem::Save(*this); }

void UserInformation::validateAfterRead() {
    if (lastNumberOfLaps < kMinLaps || lastNumberOfLaps > kMaxLaps) {
        // Logged before the reset so the warning shows the rejected value: a stored 5 is reported,
        // then becomes 1.
        engine::Log::warning("storage: UserInformation.lastNumberOfLaps {} is outside {}..{}, default used",
                             lastNumberOfLaps, kMinLaps, kMaxLaps);
        lastNumberOfLaps = UserInformation{}.lastNumberOfLaps;
    }
}
