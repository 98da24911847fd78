// A trigger of the tutorial track: the first car body to enter it opens its page of the tutorial.
// A car body has several colliders that may all enter in one step, so it fires once, by a flag,
// and then switches its own object off.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "frontend/tutorial/TutorialCheckpointType.h"

class TutorialController;

class TutorialCheckpoint : public engine::Component {
public:
    // The component type the track templates name, and its one property.
    static constexpr const char* kTypeName = "TutorialCheckpoint";
    static constexpr const char* kTypeProperty = "Type";

    static void registerTutorialCheckpointComponent();

    engine::ComponentRef<TutorialController> tutorialController;
    TutorialCheckpointType type = TutorialCheckpointType::ACCELERATION;

    void onTriggerEnter(engine::Collider& other) override;
    // The crossing itself, for the object of the collider that entered.
    void EnteredBy(const engine::SceneObject& colliderObject);
    bool HasFired() const { return fired_; }

private:
    bool fired_ = false;
};
