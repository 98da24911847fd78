// Car, item and interface sounds: the skid squeal, the boost roar, the rocket's flight hiss and
// its explosion, the wind, and the two countdown beeps. Loops repeat seamlessly (whole-hertz
// tones over whole-second loops, noise filtered round the loop); one-shots start and end in silence.
#pragma once

#include "Signal.h"
#include "SynthRandom.h"

namespace synth {

Signal skidLoop(SynthRandom& random);          // 1 s
Signal boostLoop(SynthRandom& random);         // 1 s, played backwards at three times speed
Signal rocketFlightLoop(SynthRandom& random);  // 1 s
Signal windLoop(SynthRandom& random);          // 4 s
Signal explosion(SynthRandom& random);         // 2 s one-shot
Signal beep(int hz, double seconds);           // one-shot
}  // namespace synth
