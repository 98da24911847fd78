/*
 * Lets a track object offer an item to cars that drive into it. A trigger entry goes through
 * TriggerEnteredBy, which checks the car and the box, settles the item and asks the current race
 * whether it is taken. A taken box is marked inactive and hidden, then a timed task reverses both.
 * The race is reached through the map controller looked up at creation, so without one entries
 * have no effect.
 */
#include "vehicles/Item.h"

#include <array>
#include <memory>
#include <string>
#include <utility>

#include "core/IRaceController.h"
#include "core/Race.h"
#include "core/RaceParticipant.h"
#include "core/RaceUiHooks.h"
#include "core/TrackTriggerRules.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"

namespace {

constexpr std::array<std::pair<std::string_view, ItemType>, 4> kTypeNames{{
    {"NONE", ItemType::NONE},
    {"RANDOM", ItemType::RANDOM},
    {"BOOST_SPEED", ItemType::BOOST_SPEED},
    {"SHOOT_FOLLOW_ROCKET", ItemType::SHOOT_FOLLOW_ROCKET},
}};

}  // namespace

// The match is exact, so "random" finds nothing. NONE is a known name and comes back as a value,
// which is why the factory below rejects it separately from unknown text.
std::optional<ItemType> Item::ItemTypeFromName(std::string_view name) {
    for (const auto& [text, type] : kTypeNames)
        if (text == name) return type;
    return std::nullopt;
}

void Item::registerItemComponent() {
    engine::ComponentRegistry::add(kTypeName, [](engine::PropertyBag& properties) {
        auto box = std::make_unique<Item>();
        const std::string name = properties.getString(kTypeProperty, "RANDOM");
        const std::optional<ItemType> type = ItemTypeFromName(name);
        // A box offering nothing would empty every car that touches it: a broken asset, not a default.
        if (!type || *type == ItemType::NONE)
            throw engine::ResourceError(properties.context() + ": \"" + kTypeProperty + "\" must be RANDOM, " +
                                        "BOOST_SPEED or SHOOT_FOLLOW_ROCKET, not \"" + name + "\"");
        box->Type = *type;
        return box;
    });
}

ItemType Item::GetRandomItemType() {
    return engine::Engine::current().random().range(0, 2) == 0 ? ItemType::BOOST_SPEED : ItemType::SHOOT_FOLLOW_ROCKET;
}

void Item::onCreate() {
    // Without a map controller there is no race to ask, and the box is never taken.
    if (IMapController* found = TrackTriggerRules::findMapController()) mapController = found;
}

void Item::onTriggerEnter(engine::Collider& other) { TriggerEnteredBy(other.object()); }

void Item::TriggerEnteredBy(const engine::SceneObject& colliderObject) {
    // isActive refuses entries until the box returns. It does not rely on the collider being off,
    // as SetShown skips a missing one.
    if (!colliderObject.compareTag(TrackTriggerRules::kVehicleTag) || !isActive) return;
    IMapController* map = mapController.get();
    if (!map) return;
    RaceParticipant* participant = TrackTriggerRules::participantOf(colliderObject);
    if (!participant) return;

    // A RANDOM box draws before the race is asked, so a refused pick-up still uses up a draw of
    // the engine's generator.
    const ItemType offered = Type == ItemType::RANDOM ? GetRandomItemType() : Type;
    IRaceController* controller = map->GetRaceController();
    Race* race = controller ? controller->GetCurrentRace() : nullptr;
    bool gotPickedUp = false;
    bool gotAddedToInventory = false;
    // Without a race both flags stay false and the box remains.
    if (race) race->RaceParticipantInBoostItem(participant, offered, gotPickedUp, gotAddedToInventory);
    if (!canBePickedUp || !gotPickedUp) return;

    isActive = false;
    SetShown(false);
    // Only a surprise needs telling: the player can see what a fixed box holds.
    if (Type == ItemType::RANDOM && participant->IsPlayer() && gotAddedToInventory) {
        // controller is not null here: gotPickedUp can only be true if a race was reached through
        // it.
        if (RaceUiHooks* ui = controller->GetRaceUIController())
            ui->ShowInfoText(offered == ItemType::SHOOT_FOLLOW_ROCKET ? kPickedUpRocketText : kPickedUpBoostText);
    }
    startTask(ComeBackLater());
}

void Item::SetShown(bool shown) {
    if (auto* renderer = object().getComponentInChildren<engine::MeshRenderer>(true)) renderer->setEnabled(shown);
    if (auto* collider = object().getComponentInChildren<engine::Collider>(true)) collider->setEnabled(shown);
}

engine::Task Item::ComeBackLater() {
    co_await engine::waitSeconds(kReturnDelay_s);
    // Set before the collider comes back, so that an entry it reports finds the box available.
    isActive = true;
    SetShown(true);
}
