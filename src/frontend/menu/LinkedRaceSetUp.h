// What the two phones of a linked race take from each other's ready messages: the client takes
// the server's race set-up and car (READY_TO_LOAD_MAP_SERVER), the server the client's car
// (READY_TO_LOAD_MAP_CLIENT). The menu's handshake and the menu-less start share these copies.
#pragma once

#include <optional>
#include <string>

#include "multiplayer/MenuSettingsTransfer.h"
#include "multiplayer/MessageKeys.h"

class MenuSettings;

struct LinkedRaceSetUp {
    // The other player's car, paint and name (control characters dropped).
    static void TakeOtherPlayer(const MessageStructs::MenuSettingsTransfer& other, MenuSettings& menu);
    // The client's copy: the other player, then the server's mode, track, direction, laps and
    // tournament tracks, then the price of that set-up. The client's own difficulty, player mode
    // and player selection stay.
    static void TakeServerSetUp(const MessageStructs::MenuSettingsTransfer& server, MenuSettings& menu);
    // A linked versus race pays track price x laps factor x 1 (there are no computer opponents, so
    // the difficulty factor is that of no level). Both phones set it from the agreed set-up, as
    // neither passes the difficulty view on the way. A linked tournament pays no coins (both phones
    // show the standings only), so its price is 0 on both, never what an earlier game left.
    static void SetPrice(MenuSettings& menu);
    // A name from the other phone as it may be shown: control characters dropped.
    static std::string Printable(const std::string& name);
    // The newest stored message of the key (the store is left empty of it), none when there is none.
    static std::optional<MessageStructs::MenuSettingsTransfer> TakeNewest(MessageStructs::Keys key);
};
