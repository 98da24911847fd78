// The stored result of one finished tournament, kept in the race statistics.
#pragma once

#include <cstdint>
#include <string>

#include "core/ResultsInformation.h"

class TournamentResultsInformation : public ResultsInformation {
public:
    // For reading stored results.
    TournamentResultsInformation() = default;
    // Takes the version from the running game.
    TournamentResultsInformation(int32_t numberOfRaces, int32_t rank, std::string kiInternalName);

    int32_t NumberOfRaces() const { return numberOfRaces; }
    void SetNumberOfRaces(int32_t value) { numberOfRaces = value; }
    const std::string& KiInternalName() const { return kiInternalName; }
    void SetKiInternalName(std::string value) { kiInternalName = std::move(value); }
    const std::string& VersionNumber() const { return versionNumber; }
    void SetVersionNumber(std::string value) { versionNumber = std::move(value); }

    template <class Visitor>
    void visitFields(Visitor& v) {
        ResultsInformation::visitFields(v);
        v("numberOfRaces", numberOfRaces);
        v("kiInternalName", kiInternalName);
        v("versionNumber", versionNumber);
    }

private:
    int32_t numberOfRaces = 0;  // tracks in the tournament
    std::string kiInternalName;
    std::string versionNumber;
};
