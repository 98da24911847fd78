// The music's instruments. Each renders one note into its own buffer; the composer lays notes
// into the piece with wrap-around, so a note ringing past the loop's end sounds at its start.
#pragma once

#include "Signal.h"
#include "SynthRandom.h"

namespace synth {

Signal padNote(double hz, double seconds, SynthRandom& random);  // two detuned saws, slow swell
Signal bassNote(double hz, double seconds);                      // filtered square, plucked
Signal bellNote(double hz, double seconds);                      // two-operator FM bell for arpeggios
Signal leadNote(double hz, double seconds);                      // square lead with delayed vibrato
Signal kickDrum();
Signal snareDrum(SynthRandom& random);
Signal hiHat(SynthRandom& random, bool open);

// Adds `note` times `gain` into the loop `piece` from sample `start`, wrapping at its end.
void addWrapped(Signal& piece, size_t start, const Signal& note, double gain);

}  // namespace synth
