// The description boards of the track, laps, difficulty, car and ready views, the race price the
// game flow pays from, and the coin purchases of cars and difficulty levels.
#include <algorithm>
#include <exception>

#include "core/GameFlowController.h"
#include "core/MapDatabase.h"
#include "core/MenuSettings.h"
#include "core/SavingSystem.h"
#include "core/User.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "frontend/menu/MenuPipeline.h"
#include "frontend/menu/MenuPricing.h"
#include "frontend/menu/MenuTexts.h"
#include "frontend/menu/VehicleDescriptionBoard.h"
#include "opponents/KIDatabase.h"
#include "vehicles/VehicleAssets.h"
#include "vehicles/VehicleDatabase.h"

namespace {

using T = MenuTexts;

// Linear search by equality, used below for the ownership checks on cars and difficulty levels. An
// empty list gives false.
template <typename List, typename Value>
bool contains(const List& list, Value value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Turns a failed load into an empty optional, so callers test the result instead of catching. The
// exception text goes to the error log here, which is why callers show a fallback or return
// without logging again.
std::optional<ShowroomSpecs> loadSpecs(const VehicleInformation& row) {
    try {
        return VehicleAssets::LoadShowroomSpecs(VehicleAssets::AssetPath(row.vehicleInternalName, "ShowroomSpecification"),
                                                "ShowroomSpecification of " + row.vehicleInternalName + " is missing");
    } catch (const std::exception& e) {
        engine::Log::error("MenuPipeline: {}", e.what());
        return std::nullopt;
    }
}

}  // namespace

// Formats the balance it is given and does not read the settings itself, so a purchase has to pass
// the reduced amount after charging. Without a money button the call does nothing.
void MenuPipeline::setMoneyText(float money) {
    if (moneyButton) moneyButton->setText("Bank: " + T::Number(money) + " Coins");
}

// First step of the price chain: it stores the track's base price in priceMap, which the laps and
// difficulty steps multiply later. The board can only show a range here, because laps and
// difficulty are still open.
void MenuPipeline::SetMapDescription() {
    if (vehicleDescriptionBoard) vehicleDescriptionBoard->Show();
    // When there is no base price for the selected map, priceMap keeps the value it had before.
    if (const auto base = MenuPricing::TrackBasePrice(menuSettings->selectedMap)) priceMap = *base;
    const float p = priceMap;
    std::string description;
    try {
        // A failed lookup is only logged; the description stays empty and the price range is still
        // shown.
        description = MapDatabase::GetMapInformation(menuSettings->selectedMap).description;
    } catch (const std::exception& e) {
        engine::Log::warning("MenuPipeline: {}", e.what());
    }
    // The lower bound applies just the lowest versus factor, while the upper bound multiplies in
    // both the highest laps factor and the highest versus factor.
    if (vehicleDescriptionBoard)
        vehicleDescriptionBoard->Fill("Price Money", description,
                                      "Range: " + T::Number(p * MenuPricing::kLowestVersusFactor) + " - " +
                                          T::Number(p * MenuPricing::kHighestLapsFactor * MenuPricing::kHighestVersusFactor) + " Coins");
}

// Second step of the chain. It relies on priceMap from SetMapDescription and stores priceLaps for
// the difficulty step. With the laps fixed, only the versus factor still spreads the range, so
// both bounds share the same laps and map product.
void MenuPipeline::SetLapDescription() {
    if (vehicleDescriptionBoard) vehicleDescriptionBoard->Show();
    priceLaps = MenuPricing::LapsFactor(menuSettings->numberOfLaps);
    const float l = priceLaps, p = priceMap;
    if (vehicleDescriptionBoard)
        vehicleDescriptionBoard->Fill("Price Money", "Specify Difficulty in the next step",
                                      "Range: " + T::Number(l * p * MenuPricing::kLowestVersusFactor) + " - " +
                                          T::Number(l * p * MenuPricing::kHighestVersusFactor) + " Coins");
}

// Last step of the chain: it writes the final price into the menu settings, where
// SetSummaryDescription reads it. It must run again whenever the difficulty or its ownership
// changes, since the price, the texts and the buy button all depend on them. OnBuyKI does this
// after an unlock.
void MenuPipeline::SetDifficultyDescription() {
    if (vehicleDescriptionBoard) vehicleDescriptionBoard->Show();
    MenuSettings& m = *menuSettings;
    const bool owned = contains(User::Instance().settings.ownedDifficulties, m.kiType);
    // Stays 0 if the lookup fails, which affects only the text: OnBuyKI looks the price up again
    // and refuses the purchase when that throws.
    float unlockPrice = 0.0f;
    try {
        unlockPrice = KIDatabase::GetKiInformation(m.kiType).unlockPrice;
    } catch (const std::exception& e) {
        engine::Log::warning("MenuPipeline: {}", e.what());
    }
    const std::string unlockText = "Difficulty level has to be unlocked for " + T::Number(unlockPrice) + " Coins";
    auto fill = [this](const std::string& description, const std::string& price) {
        if (vehicleDescriptionBoard) vehicleDescriptionBoard->Fill("Price Money", description, price);
    };
    if (m.gameMode == GameMode::VERSUS) {
        priceDifficulty = MenuPricing::VersusFactor(m.kiType);
        // For example, a map price of 100, a laps factor of 2 and a difficulty factor of 1.5 give
        // 300 coins for first place.
        m.price = priceMap * priceLaps * priceDifficulty;
        const std::string finalText = "Final price money for 1st place: " + T::Number(m.price) + " Coins";
        if (owned) {
            hideBuyButton();
            fill("", finalText);
        } else {
            // The callback holds only the menu pointer, so OnBuyKI reads the difficulty selected
            // at the moment of the tap.
            showBuyButton([this] { OnBuyKI(); });
            // For a locked level the prize moves up into the description, because the price line
            // is needed for the unlock cost.
            fill(finalText, unlockText);
        }
    } else {
        // A tournament starts from a fixed base, so priceMap and priceLaps have no influence on
        // its prize.
        priceDifficulty = MenuPricing::TournamentFactor(m.kiType);
        m.price = MenuPricing::kTournamentBase * priceDifficulty;
        if (owned) {
            hideBuyButton();
            fill("Price for winning the tournament: " + T::Number(m.price) + " Coins",
                 std::to_string(m.tournamentMaps.size()) + " races in total");
        } else {
            showBuyButton([this] { OnBuyKI(); });
            fill("Final price money for winning the tournament: " + T::Number(m.price) + " Coins", unlockText);
        }
    }
}

// Decides between three states: no specs, owned, or for sale. Each one sets the buy button
// explicitly, so a button left from the previously viewed car cannot linger.
void MenuPipeline::SetVehicleDescription(const VehicleInformation& selectedVehicle) {
    const auto specs = loadSpecs(selectedVehicle);
    if (!specs) {
        // Nothing to describe or sell; the view carries on without a buy button.
        hideBuyButton();
        if (vehicleDescriptionBoard)
            vehicleDescriptionBoard->Fill(selectedVehicle.vehicleDisplayName, "This car has no showroom description.", "");
        return;
    }
    std::string priceLine;
    if (contains(User::Instance().settings.ownedVehicles, selectedVehicle.vehicleEnumRespresentation)) {
        priceLine = "Owned";
        hideBuyButton();
    } else {
        priceLine = "Price: " + T::Number(specs->price) + " Coins";
        showBuyButton([this] { OnBuyCar(); });
    }
    if (vehicleDescriptionBoard)
        vehicleDescriptionBoard->Fill(selectedVehicle.vehicleDisplayName, specs->description, priceLine);
}

// Charges for the car currently selected in the menu settings. Every check comes before the first
// change, so an early return leaves balance and ownership untouched.
void MenuPipeline::OnBuyCar() {
    const VehicleInformation& row = VehicleDatabase::GetVehicleInformation(menuSettings->vehicleMainPlayer);
    const auto specs = loadSpecs(row);
    if (!specs) return;
    Settings& settings = User::Instance().settings;
    // An owned car is never charged again (two taps in one frame reach here twice).
    if (contains(settings.ownedVehicles, row.vehicleEnumRespresentation)) return;
    // Having exactly the price is enough: 500 coins buy a 500 coin car and leave 0.
    if (settings.money < specs->price) return;
    settings.money -= specs->price;
    settings.ownedVehicles.push_back(row.vehicleEnumRespresentation);
    // Saved only after both the charge and the new car are in the settings, so the two are stored
    // together.
    SavingSystem::Save(settings);
    setMoneyText(settings.money);
    hideBuyButton();
    if (vehicleDescriptionBoard) vehicleDescriptionBoard->Fill(row.vehicleDisplayName, specs->description, "Owned");
}

// Counterpart of OnBuyCar for difficulty levels, with the same order: ownership, price, balance,
// then charge, add and save. The ownership check also keeps a repeated tap from charging twice.
void MenuPipeline::OnBuyKI() {
    Settings& settings = User::Instance().settings;
    const AvailableKis level = menuSettings->kiType;
    if (contains(settings.ownedDifficulties, level)) return;
    // Needs no initial value, since the lookup either assigns it or the handler returns.
    float unlockPrice;
    try {
        unlockPrice = KIDatabase::GetKiInformation(level).unlockPrice;
    } catch (const std::exception& e) {
        engine::Log::warning("MenuPipeline: {}", e.what());
        return;
    }
    if (settings.money < unlockPrice) return;
    settings.money -= unlockPrice;
    settings.ownedDifficulties.push_back(level);
    SavingSystem::Save(settings);
    setMoneyText(settings.money);
    hideBuyButton();
    // The level now counts as owned, so this rerun replaces the unlock text with the normal prize
    // text.
    SetDifficultyDescription();
}

// Shows the price already stored in the menu settings and does not recompute it, so
// SetDifficultyDescription has to run first for the current selection.
void MenuPipeline::SetSummaryDescription() {
    if (!summaryBoard) return;
    summaryBoard->Show();
    const MenuSettings& m = *menuSettings;
    const RaceStatistics& statistics = User::Instance().raceStatistics;
    const std::string price = T::Number(m.price);
    std::string kiInternal, kiDisplay;
    try {
        kiInternal = KIDatabase::GetKiInformation(m.kiType).internalName;
    } catch (const std::exception& e) {
        engine::Log::warning("MenuPipeline: {}", e.what());
    }
    if (m.gameMode == GameMode::VERSUS) {
        std::string mapInternal;
        try {
            mapInternal = MapDatabase::GetMapInformation(m.selectedMap).mapInternalName;
        } catch (const std::exception& e) {
            engine::Log::warning("MenuPipeline: {}", e.what());
        }
        // A result counts only for the same track, direction, difficulty and number of laps;
        // changing one of them can bring back the first win bonus text.
        const auto best = statistics.GetBestRaceTimeSingleRace(mapInternal, m.mapDirection, kiInternal, m.numberOfLaps);
        // The bonus is shown separately from the price: with a price of 200 and a factor of 0.5,
        // the line would read 200 Coins (+100 Coins bonus).
        if (best)
            summaryBoard->Fill("Summary",
                               "Best Rank so far: " + std::to_string(best->Rank()) +
                                   "\nBest Time so far: " + T::RaceTime(best->TimeOfRace()),
                               "Price money if you finish 1st: " + price + " Coins");
        else
            summaryBoard->Fill("Summary", "No race results yet for this race setup",
                               "Price money if you finish 1st: " + price + " Coins (+" +
                                   T::Number(GameFlowController::firstVictoryFactor * m.price) +
                                   " Coins bonus for first time win in this race setup)");
    } else {
        const std::string n = std::to_string(m.tournamentMaps.size());
        // Tournament results are looked up by difficulty alone, so the chosen maps play no part.
        const auto best = statistics.GetBestRaceTimeTournament(kiInternal);
        if (best) {
            try {
                // The result stores the internal name, which is mapped back to its type to get the
                // display name. If that fails, the internal name is shown instead.
                kiDisplay = KIDatabase::GetKiInformation(KIDatabase::GetKiTypeByInternalName(best->KiInternalName())).displayName;
            } catch (const std::exception& e) {
                kiDisplay = best->KiInternalName();
            }
            summaryBoard->Fill("Summary",
                               "Best Rank so far: " + std::to_string(best->Rank()) + "\nAt difficulty level: " + kiDisplay +
                                   "\nThe tournament will consist out of " + n + " total races",
                               "Price money if you finish 1st: " + price + " Coins");
        } else {
            summaryBoard->Fill("Summary",
                               "No tournament results yet for this difficulty level.\nThe tournament will consist out of " +
                                   n + " races in total",
                               "Price money if you finish 1st: " + price + " Coins (+" +
                                   T::Number(GameFlowController::firstVictoryFactorTournament * m.price) +
                                   " Coins bonus for first time win)");
        }
    }
}
