// A single-player test race.
#pragma once

#include <memory>
#include <vector>

#include "core/Race.h"
#include "core/RaceBuildInformation.h"

class LocalTestSingleplayerRace : public Race {
public:
    // The single-player debug data; 2 laps, no ideal lines.
    static std::unique_ptr<LocalTestSingleplayerRace> GenerateFromSingleplayerMenuData(
        RaceControllerHooks* raceController);

    // Only stored and handed back; not owned.
    void SetIdealCurve(BezierCurve* curve) { idealCurve = curve; }
    BezierCurve* GetIdealCurve() const { return idealCurve; }

    BezierCurve* idealCurve = nullptr;

private:
    LocalTestSingleplayerRace() = default;
};
