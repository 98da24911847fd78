// A homing rocket as the race's rocket table sees it. FollowRocket_Base implements it and takes
// itself out of the table (Race::RemoveRocket) before it is destroyed.
#pragma once

#include <string>

class RaceRocket {
public:
    virtual ~RaceRocket() = default;
    // The shooter's participant ID, "_" and a running number (RaceParticipant::GenerateNewRocketID).
    virtual const std::string& GetRocketID() const = 0;
};
