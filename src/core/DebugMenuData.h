// What a race scene opened without the menu races with: static data that the race controller's
// test paths fill in place of the menu's choices.
#pragma once

#include <optional>
#include <vector>

#include "core/AvailableMaps.h"
#include "core/PlayerSettings.h"
#include "core/RaceDirection.h"
#include "core/RaceSettings.h"
#include "core/SingleMultiPlayerMode.h"

class DebugMenuData {
public:
    static inline RaceDirection Direction = RaceDirection::NORMAL;
    static inline ::SingleMultiPlayerMode SingleMultiPlayerMode = ::SingleMultiPlayerMode::None;
    static inline std::optional<::RaceSettings> RaceSettings;
    static inline AvailableMaps SelectedMap = AvailableMaps::Hills;
};

class DebugSingleplayerMenuData : public DebugMenuData {
public:
    static inline std::optional<PlayerSettingsSingle> Player;
    static inline std::vector<PlayerSettingsSingle> Enemies;
};

class DebugMultiplayerMenuData : public DebugMenuData {
public:
    static inline std::optional<PlayerSettingsMulti> Player;
    static inline std::vector<PlayerSettingsMulti> Enemies;
};
