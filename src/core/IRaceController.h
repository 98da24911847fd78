// What the race scene builder asks of the scene's race controller, which it finds on the scene
// object "RaceController", beside what the race model asks of it (GetCurrentRace: the race of this
// scene, none until the controller has made it). RaceController implements it; tests use fakes.
#pragma once

#include "core/AimIndication.h"
#include "core/RaceControllerHooks.h"
#include "engine/core/Component.h"

class GameFlowHooks;
class MapController;
class RaceUiHooks;

class IRaceController : public engine::Component, public RaceControllerHooks {
public:
    static constexpr const char* kObjectName = "RaceController";

    virtual void SetMapController(MapController* controller) = 0;
    virtual void SetGameFlowController(GameFlowHooks* gameFlow) = 0;
    // Starts the 4000 ms countdown.
    virtual void StartCountdown() = 0;
    // The multiplayer ready report, once the cars stand and the clocks are synchronised.
    virtual void MeReadyForCountdown() = 0;
    virtual void CheckForCountdownStart() = 0;
    // The race interface, for the info texts of the track's pick-up boxes; none without one.
    virtual RaceUiHooks* GetRaceUIController() { return nullptr; }
    // Where the other phone's car is estimated now and aimed at (debug markers); success false
    // and an all-zero record when the race has no such car.
    virtual AimIndication GetAimIndication(bool& success) const {
        success = false;
        return {};
    }
};
