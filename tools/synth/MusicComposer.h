// Menu music: a seeded piece in four sections over a four-chord progression (pads and bass,
// then drums and arpeggios, then a lead melody, then a short break that leads back to the
// start). The piece is one seamless loop: notes are laid in with wrap-around.
#pragma once

#include <array>

#include "Signal.h"
#include "SynthRandom.h"

namespace synth {

struct MusicStyle {
    int bpm;                     // beats per minute; a beat must be a whole number of samples
    int bars;                    // of four beats
    int rootNote;                // MIDI note of the key
    bool minor;
    std::array<int, 4> chords;   // scale degrees (0 = the key's root), one chord per bar
};

inline constexpr MusicStyle kMenuTheme01{120, 26, 57, true, {0, 5, 2, 6}};   // A minor, 52 s
inline constexpr MusicStyle kMenuTheme02{126, 28, 60, false, {0, 4, 5, 3}};  // C major, about 53 s

// Throws std::invalid_argument when a beat is not a whole number of samples.
Signal composeMusic(const MusicStyle& style, SynthRandom& random);

}  // namespace synth
