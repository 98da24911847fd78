/*
 * Copies the other phone's message into the local MenuSettings, casting its numbers to the menu's
 * enums. TakeNewest fetches the message, and TakeServerSetUp builds on TakeOtherPlayer before it
 * works out the price.
 */
#include "frontend/menu/LinkedRaceSetUp.h"

#include "core/MenuSettings.h"
#include "frontend/menu/MenuPricing.h"
#include "multiplayer/BluetoothConnector.h"

void LinkedRaceSetUp::TakeOtherPlayer(const MessageStructs::MenuSettingsTransfer& other, MenuSettings& menu) {
    menu.vehicleMultiplayerEnemy = static_cast<AvailableVehicles>(other.vehicleMainPlayer);
    menu.materialOfMultiplayerEnemy = static_cast<AvailabeMaterials>(other.materialOfMainPlayer);
    menu.nameOfMultiplayerEnemy = Printable(other.nameOfMainPlayer);
}

void LinkedRaceSetUp::TakeServerSetUp(const MessageStructs::MenuSettingsTransfer& server, MenuSettings& menu) {
    TakeOtherPlayer(server, menu);
    menu.gameMode = static_cast<GameMode>(server.gameMode);
    menu.selectedMap = static_cast<AvailableMaps>(server.selectedMap);
    menu.mapDirection = server.mapDirection;
    menu.numberOfLaps = server.numberOfLaps;
    menu.tournamentMaps = {{{static_cast<AvailableMaps>(server.tournamentMap1), server.tournamentDirection1},
                            {static_cast<AvailableMaps>(server.tournamentMap2), server.tournamentDirection2},
                            {static_cast<AvailableMaps>(server.tournamentMap3), server.tournamentDirection3}}};
    // Has to come last, as the price is worked out from the mode, track and laps copied above.
    SetPrice(menu);
}

void LinkedRaceSetUp::SetPrice(MenuSettings& menu) {
    if (menu.gameMode != GameMode::VERSUS) {
        menu.price = 0.0f;
        return;
    }
    // A track without a base price counts as 0, which makes the whole product 0.
    menu.price = MenuPricing::TrackBasePrice(menu.selectedMap).value_or(0.0f) * MenuPricing::LapsFactor(menu.numberOfLaps) *
                 MenuPricing::VersusFactor(AvailableKis::NOT_SELECTED);
}

std::string LinkedRaceSetUp::Printable(const std::string& name) {
    std::string out;
    // Read as unsigned, since bytes of 0x80 and above, as in UTF-8 letters, could be negative as
    // plain char and would then be dropped. "A\nB" becomes "AB".
    for (unsigned char c : name)
        if (c >= 0x20 && c != 0x7f) out.push_back(static_cast<char>(c));
    return out;
}

std::optional<MessageStructs::MenuSettingsTransfer> LinkedRaceSetUp::TakeNewest(MessageStructs::Keys key) {
    auto messages = Connectivity::BluetoothConnector::Instance().getMessagesOfType<MessageStructs::MenuSettingsTransfer>(key);
    if (messages.empty()) return std::nullopt;
    // The last element is taken and the older ones are dropped with the local list.
    return messages.back();
}
