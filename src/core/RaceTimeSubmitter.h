// How this phone's finishing time reaches the other phone (message SUBMIT_RACE_TIME, key 13, with
// a RaceResult record). The Bluetooth connector installs itself; with none installed the time
// stays local and a warning is logged.
#pragma once

#include <cstdint>

class RaceTimeSubmitter {
public:
    virtual ~RaceTimeSubmitter() = default;
    virtual void SubmitRaceTime(int32_t participantID, int64_t raceTime_ms) = 0;

    // Not owned; pass nullptr to uninstall.
    static void Install(RaceTimeSubmitter* submitter);
    static RaceTimeSubmitter* Installed();
};
