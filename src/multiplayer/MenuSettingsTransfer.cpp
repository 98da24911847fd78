// The menu-settings record made from the menu's own record.
#include "multiplayer/MenuSettingsTransfer.h"

#include "core/MenuSettings.h"

namespace MessageStructs {

// The casts pass on whatever number the menu holds; the ranges are applied in fields, not here. A
// new enumeration value therefore also needs its maximum in MenuEnumRange raised, or it is copied
// here and falls outside the range given to enumValue. The same goes for numberOfLaps, which
// fields limits to 1 to 100. Tournament numbering shifts by one: tournamentMaps[0] fills
// tournamentMap1 and tournamentDirection1, and so on up to index 2.
MenuSettingsTransfer::MenuSettingsTransfer(const MenuSettings& settings)
    : singleMultiPlayerMode(static_cast<std::int32_t>(settings.singleMultiPlayerMode)),
      gameMode(static_cast<std::int32_t>(settings.gameMode)),
      vehicleMainPlayer(static_cast<std::int32_t>(settings.vehicleMainPlayer)),
      materialOfMainPlayer(static_cast<std::int32_t>(settings.materialOfMainPlayer)),
      nameOfMainPlayer(settings.nameOfMainPlayer),
      selectedMap(static_cast<std::int32_t>(settings.selectedMap)),
      mapDirection(settings.mapDirection),
      numberOfLaps(settings.numberOfLaps),
      playerSelection(static_cast<std::int32_t>(settings.playerSelection)),
      vehicleMultiplayerEnemy(static_cast<std::int32_t>(settings.vehicleMultiplayerEnemy)),
      materialOfMultiplayerEnemy(static_cast<std::int32_t>(settings.materialOfMultiplayerEnemy)),
      nameOfMultiplayerEnemy(settings.nameOfMultiplayerEnemy.value_or("")),
      tournamentMap1(static_cast<std::int32_t>(settings.tournamentMaps[0].first)),
      tournamentMap2(static_cast<std::int32_t>(settings.tournamentMaps[1].first)),
      tournamentMap3(static_cast<std::int32_t>(settings.tournamentMaps[2].first)),
      tournamentDirection1(settings.tournamentMaps[0].second),
      tournamentDirection2(settings.tournamentMaps[1].second),
      tournamentDirection3(settings.tournamentMaps[2].second) {}

}  // namespace MessageStructs
