// The player's saved settings: coins, owned cars and difficulty levels, volumes, graphics and
// steering settings, user name. Stored as "Settings.json".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/ISaveable.h"
#include "opponents/AvailableKis.h"
#include "vehicles/AvailableVehicles.h"

// The initialisers below are what a new player starts with, and SavingSystem::Read returns them
// when no file could be loaded.
class Settings : public ISaveable {
public:
    // The values run without a gap from LOW to HIGH. The range test in isKnownEnumValue depends on
    // that: a gap would let a number without a name through.
    enum class GraphicsSetting : int32_t { LOW = 0, MEDIUM = 1, HIGH = 2 };
    enum class SteeringModeSetting : int32_t { TOUCHTILT = 0, ALLBUTTONS = 1 };
    enum class SteeringResponsivenessSetting : int32_t { LOW = 0, MEDIUM = 1, HIGH = 2 };

    GraphicsSetting graphicsSetting = GraphicsSetting::HIGH;
    SteeringModeSetting steeringModeSetting = SteeringModeSetting::TOUCHTILT;
    SteeringResponsivenessSetting steeringResponsivenessSetting = SteeringResponsivenessSetting::MEDIUM;
    float audioPercentageOfMaxVolume = 0.7f;  // 0..1
    float musicPercentageOfMaxVolume = 0.3f;  // 0..1
    std::string username;
    float money = 100.0f;  // coins
    std::vector<AvailableVehicles> ownedVehicles{AvailableVehicles::CompactRallyCar};
    std::vector<AvailableKis> ownedDifficulties{AvailableKis::EASY};

    const ISaveable& GetSaveableObject() const override { return *this; }
    std::string GetFilename() const override { return "Settings"; }

    // Hands out each field by name and non-const reference, so one list serves visitors that write
    // the record and visitors that fill it. A field left out here never reaches a visitor.
    // Renaming a key turns the entry in an existing file into a member the record does not know.
    template <class Visitor>
    void visitFields(Visitor& v) {
        v("graphicsSetting", graphicsSetting);
        v("steeringModeSetting", steeringModeSetting);
        v("steeringResponsivenessSetting", steeringResponsivenessSetting);
        v("audioPercentageOfMaxVolume", audioPercentageOfMaxVolume);
        v("musicPercentageOfMaxVolume", musicPercentageOfMaxVolume);
        v("username", username);
        v("money", money);
        v("ownedVehicles", ownedVehicles);
        v("ownedDifficulties", ownedDifficulties);
    }

    // Volumes are clamped into 0..1. (Non-finite numbers and unknown enum values never get this
    // far: the reader keeps the defaults for them.)
    void validateAfterRead();

    // An int32_t enum can hold numbers without a name: 3 cast to GraphicsSetting is legal C++, yet
    // gives false here.
    friend bool isKnownEnumValue(GraphicsSetting value) {
        return value >= GraphicsSetting::LOW && value <= GraphicsSetting::HIGH;
    }
    // Compares against each name, so a new steering mode has to be added here too, or it counts as
    // unknown and the default is kept on reading.
    friend bool isKnownEnumValue(SteeringModeSetting value) {
        return value == SteeringModeSetting::TOUCHTILT || value == SteeringModeSetting::ALLBUTTONS;
    }
    friend bool isKnownEnumValue(SteeringResponsivenessSetting value) {
        return value >= SteeringResponsivenessSetting::LOW && value <= SteeringResponsivenessSetting::HIGH;
    }
};
