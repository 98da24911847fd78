// The menu-settings record's image.
#include "multiplayer/MenuSettingsTransfer.h"

#include "core/MenuSettings.h"

namespace MessageStructs {

void MenuSettingsTransfer::write(RecordWriter& w) const {
    w.int32(singleMultiPlayerMode);
    w.int32(gameMode);
    w.int32(vehicleMainPlayer);
    w.int32(materialOfMainPlayer);
    w.text(nameOfMainPlayer);
    w.int32(selectedMap);
    w.enumeration(mapDirection);
    w.int32(numberOfLaps);
    w.int32(playerSelection);
    w.int32(vehicleMultiplayerEnemy);
    w.int32(materialOfMultiplayerEnemy);
    w.text(nameOfMultiplayerEnemy);
    w.int32(tournamentMap1);
    w.int32(tournamentMap2);
    w.int32(tournamentMap3);
    w.enumeration(tournamentDirection1);
    w.enumeration(tournamentDirection2);
    w.enumeration(tournamentDirection3);
}

MenuSettingsTransfer MenuSettingsTransfer::read(RecordReader& r) {
    using R = MenuEnumRange;
    constexpr auto kNormal = RaceDirection::NORMAL;
    constexpr auto kReversed = RaceDirection::REVERSED;
    MenuSettingsTransfer m;
    m.singleMultiPlayerMode = r.enumValue("singleMultiPlayerMode", 0, R::kSingleMultiPlayerModeMax);
    m.gameMode = r.enumValue("gameMode", 0, R::kGameModeMax);
    m.vehicleMainPlayer = r.enumValue("vehicleMainPlayer", 0, R::kVehicleMax);
    m.materialOfMainPlayer = r.enumValue("materialOfMainPlayer", 0, R::kMaterialMax);
    m.nameOfMainPlayer = r.text();
    m.selectedMap = r.enumValue("selectedMap", 0, R::kMapMax);
    m.mapDirection = r.enumeration("mapDirection", kNormal, kReversed);
    m.numberOfLaps = r.int32In("numberOfLaps", 1, R::kMaxLaps);
    m.playerSelection = r.enumValue("playerSelection", 0, R::kPlayerSelectionMax);
    m.vehicleMultiplayerEnemy = r.enumValue("vehicleMultiplayerEnemy", 0, R::kVehicleMax);
    m.materialOfMultiplayerEnemy = r.enumValue("materialOfMultiplayerEnemy", 0, R::kMaterialMax);
    m.nameOfMultiplayerEnemy = r.text();
    m.tournamentMap1 = r.enumValue("tournamentMap1", 0, R::kMapMax);
    m.tournamentMap2 = r.enumValue("tournamentMap2", 0, R::kMapMax);
    m.tournamentMap3 = r.enumValue("tournamentMap3", 0, R::kMapMax);
    m.tournamentDirection1 = r.enumeration("tournamentDirection1", kNormal, kReversed);
    m.tournamentDirection2 = r.enumeration("tournamentDirection2", kNormal, kReversed);
    m.tournamentDirection3 = r.enumeration("tournamentDirection3", kNormal, kReversed);
    return m;
}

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
