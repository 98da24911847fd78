// A pick-up box of the track: a car driving through its trigger may take the item it offers (a
// fixed kind, or one drawn anew on every pick-up for a RANDOM box) by the race's pick-up rule. A
// taken box hides its model and trigger and comes back after 3 s of game time, so it stays taken
// while the game is paused.
#pragma once

#include <optional>
#include <string_view>

#include "core/IMapController.h"
#include "engine/core/Component.h"
#include "engine/core/FrameTask.h"
#include "engine/core/ObjectRef.h"
#include "vehicles/ItemType.h"

namespace engine {
class SceneObject;
}

class Item : public engine::Component {
public:
    // The component type the track templates name, and its one property.
    static constexpr const char* kTypeName = "Item";
    static constexpr const char* kTypeProperty = "Type";
    static constexpr double kReturnDelay_s = 3.0;  // game time
    static constexpr const char* kPickedUpRocketText = "Picked up a rocket.";
    static constexpr const char* kPickedUpBoostText = "Picked up a boost.";

    // Lets template files name the box component.
    static void registerItemComponent();
    // The item kind of a template's name for it ("RANDOM", "BOOST_SPEED", ...); none for any other text.
    static std::optional<ItemType> ItemTypeFromName(std::string_view name);

    ItemType Type = ItemType::RANDOM;
    engine::ComponentRef<IMapController> mapController;
    bool isActive = true;       // available to be taken
    bool canBePickedUp = true;  // never changed by the game

    // BOOST_SPEED or SHOOT_FOLLOW_ROCKET, even odds.
    static ItemType GetRandomItemType();

    void onCreate() override;
    void onTriggerEnter(engine::Collider& other) override;

    // The pick-up itself, for the object of the collider that entered.
    void TriggerEnteredBy(const engine::SceneObject& colliderObject);

private:
    // Switches the box's model and trigger (the first of each on the box or below it) on or off.
    void SetShown(bool shown);
    engine::Task ComeBackLater();
};
