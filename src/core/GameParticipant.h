// One driver of a game (one race or a whole tournament), kept by the game flow across races.
#pragma once

#include <cstdint>
#include <string>

#include "core/RaceParticipantPurpose.h"
#include "vehicles/AvailabeMaterials.h"
#include "vehicles/AvailableVehicles.h"

class GameParticipant {
public:
    // Points and the last race time start at 0; startPosition -1 means no grid slot.
    GameParticipant(int32_t id, std::string name, RaceParticipantPurpose purpose, AvailableVehicles selectedVehicle,
                    AvailabeMaterials selectedMaterial, int32_t startPosition);

    int32_t ID() const { return id; }
    const std::string& Name() const { return name; }
    RaceParticipantPurpose Purpose() const { return purpose; }
    int32_t TotalTournamentPoints() const { return totalTournamentPoints; }
    AvailableVehicles SelectedVehicle() const { return selectedVehicle; }
    AvailabeMaterials SelectedMaterial() const { return selectedMaterial; }
    int64_t TimeOfLastRace() const { return timeOfLastRace; }
    int32_t StartPosition() const { return startPosition; }
    void SetStartPosition(int32_t value) { startPosition = value; }

    void AddPointsAndSetTime(int32_t points, int64_t time_ms);

    // "id: 0, name: P, purpose: PLAYER_SINGLE, totalTournamentPoints: 0, selectedVehicle: ..., selectedMaterial: RED"
    std::string ToString() const;

    // The tournament standings write these two directly.
    int32_t totalTournamentPoints = 0;
    int64_t timeOfLastRace = 0;  // ms

private:
    int32_t id;
    std::string name;
    RaceParticipantPurpose purpose;
    AvailableVehicles selectedVehicle;
    AvailabeMaterials selectedMaterial;
    int32_t startPosition;
};
