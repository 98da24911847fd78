// Small driving estimates of the earlier sensor driver.
#pragma once

class Tools {
public:
    // Metres needed to slow from startSpeed to aimSpeed (m/s) at `deceleration` (m/s^2), with 2 %
    // to spare; 0 when the car is already at or below the aim. Throws std::invalid_argument for a
    // deceleration of 0 or less (or not finite).
    static float EstimateBrakingDistance(float startSpeed, float aimSpeed, float deceleration);
};
