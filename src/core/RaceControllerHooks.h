// What the race model asks of the race controller that made it. RaceController implements it;
// a race built in a test set-up may have none.
#pragma once

class Race;
class RaceParticipant;

class RaceControllerHooks {
public:
    virtual ~RaceControllerHooks() = default;

    // Uses the item the actor holds (boost or homing rocket).
    virtual void ActivateItem(RaceParticipant& actor) = 0;
    // The local player keeps asking for an item in quick succession (five requests within 1500 ms).
    virtual void AgressiveBoostingAsPlayer() = 0;
    virtual void SetPostProcessingBoostEffect(bool on) = 0;
    // The race this controller runs; the game flow reads its participants, ranks and times.
    virtual Race* GetCurrentRace() { return nullptr; }
};
