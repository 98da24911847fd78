/*
 * Builds a piece by drawing its random choices first, then walking the bars in order and mixing
 * rendered notes into one loop buffer. The bar number selects a section, which decides the layers
 * that play; the style's chord for that bar supplies scale degrees, which become semitones, then
 * hertz, then samples. The choices, the pads and the noise drums share one random stream, so the
 * order of the calls is part of the result: moving or adding a draw changes what follows it for
 * the same seed. Peak scaling comes last because overlapping notes add up.
 */
#include "MusicComposer.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "Instruments.h"
#include "SynthMath.h"

namespace synth {
namespace {

struct MelodyNote {
    int bar;      // within the phrase
    int eighth;   // start, 0..7
    int length;   // in eighths
    int degree;   // scale degree above the key's root, an octave up
};

// Holds references to the style and the random source, so both must outlive it. compose appends to
// kickFill_ and mixes into out_, so a Piece is good for one call.
class Piece {
public:
    Piece(const MusicStyle& style, SynthRandom& random) : style_(style), random_(random) {
        const int perMinute = kSampleRate * 60;
        // Whole-sample beats keep bar lines exact over the loop. At 22050 Hz there are 1323000
        // samples a minute, so 120 bpm gives 11025 per beat and 126 gives 10500.
        if (perMinute % style.bpm != 0) throw std::invalid_argument("a beat must be a whole number of samples");
        beat_ = static_cast<size_t>(perMinute / style.bpm);
        bar_ = 4 * beat_;
        out_.assign(bar_ * static_cast<size_t>(style.bars), 0.0);
        static constexpr std::array<int, 7> kMinor{0, 2, 3, 5, 7, 8, 10};
        static constexpr std::array<int, 7> kMajor{0, 2, 4, 5, 7, 9, 11};
        scale_ = style.minor ? kMinor : kMajor;
    }

    Signal compose() {
        arpPattern_ = random_.below(3);
        for (int b = 0; b < style_.bars; ++b) kickFill_.push_back(random_.uniform() < 0.35);
        phrase_ = melodyPhrase();
        for (int b = 0; b < style_.bars; ++b) composeBar(b);
        normalisePeak(out_, 0.85);
        return out_;
    }

private:
    // Bars 0-7, 8-15 and 16-23 are sections 0 to 2; whatever follows is section 3, so a 26-bar
    // piece ends with a two-bar break.
    int section(int bar) const { return std::min(bar / 8, 3); }
    double seconds(size_t samples) const { return static_cast<double>(samples) / kSampleRate; }
    // Multiplying before halving stops an odd beat from losing time: with 11025 samples, eighths
    // 1, 2 and 3 fall at 5512, 11025 and 16537.
    size_t at(int bar, int eighth) const { return static_cast<size_t>(bar) * bar_ + static_cast<size_t>(eighth) * beat_ / 2; }

    int note(int degree, int octave) const {
        // Rounds down for negative degrees too, so d stays in 0..6. Degree -1 gives o = -1 and d =
        // 6, which in minor is 10 - 12, two semitones below the root.
        const int o = degree >= 0 ? degree / 7 : -((6 - degree) / 7);
        const int d = degree - 7 * o;
        return style_.rootNote + scale_[static_cast<size_t>(d)] + 12 * (o + octave);
    }

    std::vector<MelodyNote> melodyPhrase() {
        static constexpr std::array<std::array<int, 8>, 4> kRhythms = {{
            {1, 0, 1, 0, 1, 1, 0, 1}, {1, 0, 0, 1, 0, 1, 0, 0}, {1, 1, 0, 1, 1, 0, 1, 0}, {1, 0, 1, 1, 0, 0, 1, 0}}};
        std::vector<MelodyNote> phrase;
        int degree = style_.chords[0];
        for (int bar = 0; bar < 4; ++bar) {
            const auto& rhythm = kRhythms[static_cast<size_t>(random_.below(4))];
            const int chord = style_.chords[static_cast<size_t>(bar)];
            for (int e = 0; e < 8; ++e) {
                if (!rhythm[static_cast<size_t>(e)]) continue;
                int length = 1;
                while (e + length < 8 && !rhythm[static_cast<size_t>(e + length)] && length < 4) ++length;
                if (e == 0) {
                    // Bars start on a chord tone near the last note.
                    const int tones[3] = {chord, chord + 2, chord + 4};
                    // Each rhythm row begins with 1, so every bar gets a note here and the phrase
                    // cannot be empty, which lastNoteOfBar relies on.
                    degree = tones[random_.below(3)];
                } else {
                    static constexpr int kSteps[6] = {-2, -1, -1, 1, 1, 2};
                    degree += kSteps[random_.below(6)];
                }
                // The clamped value is also where the next step starts, so the line turns back
                // from its limits instead of drifting away.
                degree = std::clamp(degree, -1, 9);
                phrase.push_back({bar, e, length, degree});
            }
        }
        return phrase;
    }

    void composeBar(int b) {
        const int s = section(b);
        const int chord = style_.chords[static_cast<size_t>(b % 4)];
        const size_t start = at(b, 0);

        // Pads outlast the bar by 0.4 s, so their releases overlap the next chord's slow attack;
        // the last bar's tail wraps into the first.
        for (int tone : {0, 2, 4})
            addWrapped(out_, start, padNote(noteHz(note(chord + tone, 0)), seconds(bar_) + 0.4, random_), s == 3 ? 0.12 : 0.09);

        if (s == 0 || s == 3) {
            addWrapped(out_, start, bassNote(noteHz(note(chord, -2)), seconds(2 * beat_) * 0.95), 0.3);
            addWrapped(out_, at(b, 4), bassNote(noteHz(note(chord + 4, -2)), seconds(2 * beat_) * 0.95), 0.3);
        } else {
            static constexpr int kWalk[8] = {0, 0, 7, 0, 4, 0, 7, 4};
            for (int e = 0; e < 8; ++e) {
                // kWalk holds codes, not semitones: 7 means an octave (12) and 4 a fifth (7). From
                // note 33 the bar runs 33, 33, 45, 33, 40, 33, 45, 40.
                const int n = note(chord, -2) + (kWalk[e] == 7 ? 12 : kWalk[e] == 4 ? 7 : 0);
                addWrapped(out_, at(b, e), bassNote(noteHz(n), seconds(beat_ / 2) * 0.9), 0.3);
            }
        }

        if (s < 3) {
            const int step = s == 0 ? 2 : 1;  // quarters, then eighths
            static constexpr int kOrders[3][8] = {{0, 1, 2, 3, 0, 1, 2, 3}, {0, 1, 2, 3, 2, 1, 0, 1}, {0, 2, 1, 3, 2, 0, 3, 1}};
            for (int e = 0; e < 8; e += step) {
                const int tone = kOrders[arpPattern_][e];
                // Tones 0 to 2 are the triad and tone 3 is its root an octave up: for chord 5 the
                // degrees are 5, 7, 9 and 12.
                const int degree = chord + 2 * (tone % 3) + (tone == 3 ? 7 : 0);
                addWrapped(out_, at(b, e), bellNote(noteHz(note(degree, 1)), 0.45), 0.12);
            }
        }

        if (s == 1 || s == 2) {
            // The kick uses no random numbers, so one rendering serves the whole bar, while each
            // snare hit is rendered afresh to get its own noise.
            const Signal kick = kickDrum();
            addWrapped(out_, at(b, 0), kick, 0.6);
            addWrapped(out_, at(b, 4), kick, 0.6);
            if (kickFill_[static_cast<size_t>(b)]) addWrapped(out_, at(b, 7), kick, 0.45);
            addWrapped(out_, at(b, 2), snareDrum(random_), 0.32);
            addWrapped(out_, at(b, 6), snareDrum(random_), 0.32);
        } else if (s == 0 && b >= 4) {
            addWrapped(out_, at(b, 0), kickDrum(), 0.45);
        }
        if (s >= 1) {
            for (int e = 0; e < 8; ++e) {
                const bool open = e == 7 && b % 4 == 3;
                addWrapped(out_, at(b, e), hiHat(random_, open), s == 3 ? 0.07 : 0.1);
            }
        }

        if (s == 2) {
            const int phraseBar = (b - 16) % 4;
            const bool answer = (b - 16) / 4 == 1;
            // n must stay a reference: the answer's last note is recognised below by its address
            // inside phrase_, which a copy would not share.
            for (const auto& n : phrase_) {
                if (n.bar != phraseBar) continue;
                int degree = n.degree;
                // The answering phrase comes home to the root on its last note.
                if (answer && phraseBar == 3 && &n == &lastNoteOfBar(3)) degree = 7;
                addWrapped(out_, at(b, n.eighth), leadNote(noteHz(note(degree, 1)), seconds(beat_ / 2) * n.length * 0.92),
                           0.14);
            }
        }
    }

    const MelodyNote& lastNoteOfBar(int bar) const {
        const MelodyNote* last = &phrase_.front();
        // Notes are stored in time order, so the last match is the bar's final note.
        for (const auto& n : phrase_)
            if (n.bar == bar) last = &n;
        return *last;
    }

    const MusicStyle& style_;
    SynthRandom& random_;
    size_t beat_ = 0;
    size_t bar_ = 0;
    std::array<int, 7> scale_{};
    Signal out_;
    int arpPattern_ = 0;
    std::vector<bool> kickFill_;
    std::vector<MelodyNote> phrase_;
};

}  // namespace

Signal composeMusic(const MusicStyle& style, SynthRandom& random) { return Piece(style, random).compose(); }

}  // namespace synth
