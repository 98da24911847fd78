// On the rocket's physics body: its trigger explodes the flying rocket on a solid collider that
// is not part of the shooter's car. Sensors, item boxes and water are triggers and never set it
// off, nor does the launch from inside the shooter's car. A detector without rocket (the other
// phone's copy, which only shows what that phone reports) does nothing.
// Template type "CrashDetector" (no properties).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

class FollowRocket_Player;

class CrashDetector : public engine::Component {
public:
    static constexpr const char* kTypeName = "CrashDetector";
    static void registerCrashDetectorComponent();

    engine::ComponentRef<FollowRocket_Player> rocket;

    void onTriggerEnter(engine::Collider& other) override;
};
