// A homing rocket as the race controller launches and resolves it: the launching side's rocket
// and the copy of a rocket the other phone launched. The rocket components implement it; the
// scene builder makes them (MapControllerHooks::GenerateFollowRocket).
#pragma once

#include <cstdint>

#include <glm/vec3.hpp>

#include "core/RaceRocket.h"

class RaceController;
class RaceVehicle;

class FollowRocketHooks : public RaceRocket {
public:
    // The shooter's car and the car it homes in on; the aim may be none (a race of one).
    virtual void SetSender(RaceVehicle* sender) = 0;
    virtual void SetAim(RaceVehicle* aim) = 0;
    virtual RaceVehicle* GetSender() const = 0;
    virtual void SetRaceController(RaceController* raceController) = 0;
    virtual void SetRaceID(int32_t raceID) = 0;
    // True for the copy of the other phone's rocket, which only shows what that phone reports.
    virtual bool IsEnemyCopy() const = 0;
    // The copy's explosion, thrown along with the hit car's recent velocity (m/s; zero on a miss).
    virtual void VisuallyExplode(const glm::vec3& victimVelocity) = 0;
};
