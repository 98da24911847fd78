/*
 * Sets up one driver's data, adds up the tournament points and writes the driver as text for logs.
 */
#include "core/GameParticipant.h"

#include <utility>

GameParticipant::GameParticipant(int32_t id, std::string name, RaceParticipantPurpose purpose,
                                 AvailableVehicles selectedVehicle, AvailabeMaterials selectedMaterial,
                                 int32_t startPosition)
    : id(id),
      name(std::move(name)),
      purpose(purpose),
      selectedVehicle(selectedVehicle),
      selectedMaterial(selectedMaterial),
      startPosition(startPosition) {}

// Points add up over the races while the time is replaced: 10 and then 8 points give 18, with only
// the second race's time kept.
void GameParticipant::AddPointsAndSetTime(int32_t points, int64_t time_ms) {
    totalTournamentPoints += points;
    timeOfLastRace = time_ms;
}

// Start position and last race time are left out.
std::string GameParticipant::ToString() const {
    return "id: " + std::to_string(id) + "," + " name: " + name + "," + " purpose: " + enumName(purpose) + "," +
           " totalTournamentPoints: " + std::to_string(totalTournamentPoints) + ", " +
           "selectedVehicle: " + enumName(selectedVehicle) + "," + " selectedMaterial: " + enumName(selectedMaterial);
}
