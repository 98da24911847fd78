// List helpers shared by the menus and the game flow: catalogue rows turned into the menu list's
// texts and ids, filters, start-entry look-ups, the tournament's tracks, shuffles and random
// start grids, drawn from the run's seeded generator so the same seed gives the same grid.
#pragma once

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/AvailableMaps.h"
#include "core/MapInformation.h"
#include "core/RaceDirection.h"
#include "engine/core/Engine.h"
#include "opponents/AvailableKis.h"
#include "opponents/KiInformation.h"
#include "vehicles/AvailabeMaterials.h"
#include "vehicles/AvailableVehicles.h"
#include "vehicles/MaterialInformation.h"
#include "vehicles/VehicleInformation.h"

class MenuPiplineUtils {
public:
    static std::vector<std::string> getMapDisplayNames(const std::vector<MapInformation>& rows);
    static std::vector<std::string> getMapInternalNames(const std::vector<MapInformation>& rows);
    static std::vector<std::string> getVehicleNames(const std::vector<VehicleInformation>& rows);
    static std::vector<std::string> getVehicleInternalNames(const std::vector<VehicleInformation>& rows);
    static std::vector<std::string> getKiDisplayNames(const std::vector<KiInformation>& rows);
    static std::vector<std::string> getKiInternalNames(const std::vector<KiInformation>& rows);
    static std::vector<std::string> getMaterialNames(const std::vector<MaterialInformation>& rows);
    static std::vector<std::string> getMaterialInternalNames(const std::vector<MaterialInformation>& rows);

    static std::vector<MapInformation> FilterMapsUnderDevelopment(const std::vector<MapInformation>& rows);
    static std::vector<VehicleInformation> FilterVehiclesAvailableForUser(const std::vector<VehicleInformation>& rows);

    // The first row of that value; std::runtime_error with the catalogue's message when none has it.
    static int FindIndexOfMapByEnumRepresentation(AvailableMaps map, const std::vector<MapInformation>& rows);
    static int FindIndexOfVehicleByEnumRepresentation(AvailableVehicles vehicle,
                                                      const std::vector<VehicleInformation>& rows);
    static int FindIndexOfKiByEnumRepresentation(AvailableKis ki, const std::vector<KiInformation>& rows);
    static int FindIndexOfMaterialByEnumRepresentation(AvailabeMaterials material,
                                                       const std::vector<MaterialInformation>& rows);

    // All false, or with `random` each flag true with probability 30 %.
    static std::vector<bool> generateLockedElementsArray(int size, bool random);

    // The numbers 0 to n - 1 in a random order.
    static std::vector<int> GenerateRandomVersusStartPositions(int n);

    // Three tracks and directions for a tournament from the (shuffled) tracks: three different
    // tracks in random directions, or a track's second run in the opposite direction of its first.
    // std::invalid_argument without tracks.
    static std::vector<std::pair<AvailableMaps, RaceDirection>> SelectTournamentMaps(const std::vector<MapInformation>& maps);

    // Shuffles in place: for i = 0 .. n - 2 swap a[i] with a[R(i, n)].
    template <typename T>
    static void Shuffle(std::vector<T>& a) {
        auto& random = engine::Engine::current().random();
        const int n = static_cast<int>(a.size());
        for (int i = 0; i + 1 < n; ++i) std::swap(a[static_cast<size_t>(i)], a[static_cast<size_t>(random.range(i, n))]);
    }

    // The same uniform shuffle, walked as for i = 1 .. n - 1 swap items i - 1 and R(i - 1, n).
    template <typename T>
    static std::vector<T>& ShuffleList(std::vector<T>& list) {
        auto& random = engine::Engine::current().random();
        const int n = static_cast<int>(list.size());
        for (int i = 1; i < n; ++i)
            std::swap(list[static_cast<size_t>(i - 1)], list[static_cast<size_t>(random.range(i - 1, n))]);
        return list;
    }
};
