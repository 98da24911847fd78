// RIFF/WAVE reading and writing. Reads PCM (8, 16, 24 or 32 bit) and 32-bit float data, mono or
// stereo, and converts it to the 16-bit frames of an AudioClip; writes 16-bit PCM.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/audio/AudioClip.h"

namespace engine {

class WavFile {
public:
    // Decodes a whole file's bytes. `name` labels the clip and every error. A malformed file
    // (no RIFF/WAVE header, a missing or short "fmt " chunk, a chunk running past the end,
    // an unsupported encoding, no "data" chunk, data that is not whole frames) throws
    // ResourceError saying what is wrong; nothing is guessed from a broken file.
    static AudioClip decode(std::string_view bytes, const std::string& name);
    static AudioClip read(const std::filesystem::path& file, const std::string& name);

    // The clip as a canonical 44-byte-header 16-bit PCM file. The same clip always gives the
    // same bytes, which the sound generator relies on.
    static std::string encode(const AudioClip& clip);
};

}  // namespace engine
