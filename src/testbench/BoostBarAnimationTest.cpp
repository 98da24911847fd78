/*
 * Finds the test car, then runs one endless task that draws its participant's boost fill as a bar.
 * The task slides the mask sideways and holds the fill image still, so the mask's edge cuts the
 * bar. The M key writes to the participant, and the task picks the new level up from there.
 */
#include "testbench/BoostBarAnimationTest.h"

#include "core/RaceParticipant.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "vehicles/PlayerControlSingle.h"

namespace {
// Our engine names an instantiated template after its last path part: the cage root is "VehicleCage".
constexpr const char* kCageName = "VehicleCage";
}  // namespace

void BoostBarAnimationTest::onFrame() {
    if (vehicleBaseControl.get() == nullptr) {
        if (engine::SceneObject* cage = engine().find(kCageName))
            if (auto* car = cage->getComponent<PlayerControlSingle>())
                vehicleBaseControl = engine::ComponentRef<PlayerControlSingle>(car);
        // animating_ is not cleared again, so a car found later reuses the running task, which
        // reads the reference anew each frame.
        if (vehicleBaseControl.get() != nullptr && !animating_) {
            animating_ = true;
            startTask(Animate());
        }
    }
    const engine::Input* input = engine().findSystem<engine::Input>();
    PlayerControlSingle* car = vehicleBaseControl.get();
    // Without a participant there is no fill to show or set.
    if (input != nullptr && input->state().getKeyDown(engine::Key::M) && car != nullptr && car->raceParticipant != nullptr) {
        car->raceParticipant->currentBoostFillState = 1.0f;
        car->raceParticipant->currentItemReadyForUse = ItemType::BOOST_SPEED;
    }
}

engine::Task BoostBarAnimationTest::Animate() {
    auto* mask = object().getComponent<engine::RectTransform>();
    engine::SceneObject* fill = engine().resolve(boostBarFillRectTransform);
    if (mask == nullptr || fill == nullptr) co_return;
    // Taken before the mask first moves, since the loop pins the fill to this place.
    const glm::vec3 fillWorld = fill->transform().position();
    startWidth = mask->rect().size.x;
    startPosition = mask->anchoredPosition();
    while (true) {
        PlayerControlSingle* car = vehicleBaseControl.get();
        const float level = car && car->raceParticipant ? car->raceParticipant->currentBoostFillState : 0.0f;
        // With a width of 200, a start x of 10 and a level of 0.25, the mask goes to 10 - 150 =
        // -140.
        mask->setAnchoredPosition({startPosition.x - startWidth * (1.0f - level), startPosition.y});
        // Must follow the mask's move, which would otherwise carry along a fill parented to it.
        fill->transform().setPosition(fillWorld);
        co_await engine::nextFrame();
    }
}
