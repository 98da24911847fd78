// The stored result of one finished single race, kept in the race statistics.
#pragma once

#include <cstdint>
#include <string>

#include "core/RaceDirection.h"
#include "core/ResultsInformation.h"

// A result is either complete from the long constructor or starts with the defaults below and is
// filled by a visitor or the setters. The setters store what they get without a range check.
class SingleRaceResultsInformation : public ResultsInformation {
public:
    // For reading stored results.
    SingleRaceResultsInformation() = default;
    // Takes the version from the running game.
    SingleRaceResultsInformation(std::string mapInternalName, RaceDirection direction, std::string kiInternalName,
                                 int32_t lapCount, int64_t timeOfRace_ms, int32_t rank);

    // Whole milliseconds: 83450 stands for 1 min 23.45 s.
    int64_t TimeOfRace() const { return _timeOfRace; }
    void SetTimeOfRace(int64_t value_ms) { _timeOfRace = value_ms; }
    // Returns a reference to the member, valid only while this object lives; copy it if the name
    // may be set again.
    const std::string& MapInternalName() const { return _mapInternalName; }
    void SetMapInternalName(std::string value) { _mapInternalName = std::move(value); }
    RaceDirection Direction() const { return _direction; }
    void SetDirection(RaceDirection value) { _direction = value; }
    const std::string& KiInternalName() const { return _kiInternalName; }
    void SetKiInternalName(std::string value) { _kiInternalName = std::move(value); }
    int32_t LapCount() const { return _lapCount; }
    void SetLapCount(int32_t value) { _lapCount = value; }
    const std::string& VersionNumber() const { return _versionNumber; }
    void SetVersionNumber(std::string value) { _versionNumber = std::move(value); }

    template <class Visitor>
    void visitFields(Visitor& v) {
        // The base class is visited explicitly because this template hides its visitFields;
        // without the call its fields would be left out.
        ResultsInformation::visitFields(v);
        v("_timeOfRace", _timeOfRace);
        v("_mapInternalName", _mapInternalName);
        v("_direction", _direction);
        v("_kiInternalName", _kiInternalName);
        v("_lapCount", _lapCount);
        // A visitor that fills the record overwrites this, so an old result keeps the version
        // stored with it, not that of the running game.
        v("_versionNumber", _versionNumber);
    }

private:
    int64_t _timeOfRace = 0;  // ms
    std::string _mapInternalName;
    RaceDirection _direction = RaceDirection::NORMAL;
    std::string _kiInternalName;
    int32_t _lapCount = 0;
    std::string _versionNumber;
};
