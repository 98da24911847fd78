/*
 * Turns WAV bytes into 16-bit interleaved samples and back. decode walks the chunk list, keeping
 * the parsed format and a view of the sample data, and converts nothing until the walk is over, so
 * the two chunks may come in either order. parseFormat lets through only layouts that sampleAt can
 * read, which is why the later steps do no format checks of their own. Failures leave through fail
 * as a ResourceError, while encode writes the plain 16-bit form that decode reads back sample for
 * sample.
 */
#include "engine/audio/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>

#include "engine/core/Resources.h"

namespace engine {
namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;

// Little-endian read on any host. The uint8_t casts matter where char is signed: a byte of 0xFF
// would otherwise widen to -1 and flood the high bits. The caller must make sure that at + 1 is
// inside the view.
uint16_t u16(std::string_view b, size_t at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | (static_cast<uint8_t>(b[at + 1]) << 8));
}
// Low half first: bytes 44 AC 00 00 give 0x0000AC44, which is 44100.
uint32_t u32(std::string_view b, size_t at) {
    return static_cast<uint32_t>(u16(b, at)) | (static_cast<uint32_t>(u16(b, at + 2)) << 16);
}

// Being noreturn, it lets callers carry on as if the check held, as decode does when it
// dereferences its optionals.
[[noreturn]] void fail(const std::string& name, const std::string& what) {
    throw ResourceError("sound clip \"" + name + "\" is not a usable WAV file: " + what);
}

// blockAlign is the bytes of one frame (a sample for each channel), bits the width of a single
// sample.
struct Format {
    uint16_t tag = 0;
    int channels = 0;
    int sampleRate = 0;
    int blockAlign = 0;
    int bits = 0;
};

Format parseFormat(std::string_view chunk, const std::string& name) {
    if (chunk.size() < 16) fail(name, "the \"fmt \" chunk is shorter than 16 bytes");
    Format f;
    f.tag = u16(chunk, 0);
    f.channels = u16(chunk, 2);
    // Capped before the cast so that a rate of 0x80000000 or more cannot turn into a negative int.
    f.sampleRate = static_cast<int>(std::min<uint32_t>(u32(chunk, 4), 0x7fffffff));
    // The byte rate at offset 8 is skipped, since nothing here depends on it.
    f.blockAlign = u16(chunk, 12);
    f.bits = u16(chunk, 14);
    if (f.tag == kFormatExtensible) {
        // The sub-format GUID starts with the plain format tag.
        if (chunk.size() < 40) fail(name, "the extensible \"fmt \" chunk is shorter than 40 bytes");
        f.tag = u16(chunk, 24);
    }
    if (f.tag != kFormatPcm && f.tag != kFormatFloat)
        fail(name, "encoding " + std::to_string(f.tag) + " is not supported (only PCM and 32-bit float)");
    if (f.channels < 1 || f.channels > 2)
        fail(name, std::to_string(f.channels) + " channels (only mono and stereo are supported)");
    if (f.sampleRate <= 0) fail(name, "the sample rate is 0");
    // Float is taken at 32 bits only, so sampleAt needs to look at the tag just for that width.
    const bool bitsOk = f.tag == kFormatFloat ? f.bits == 32 : (f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32);
    if (!bitsOk) fail(name, std::to_string(f.bits) + " bits per sample are not supported");
    // Stereo at 24 bits must give 2 * 24 / 8 = 6. Samples padded into wider containers are refused
    // here, and a block align of 0 cannot reach the modulo in decode.
    if (f.blockAlign != f.channels * f.bits / 8)
        fail(name, "block align " + std::to_string(f.blockAlign) + " does not match " + std::to_string(f.channels) +
                       " channels of " + std::to_string(f.bits) + " bits");
    return f;
}

// Scales by 32767 on both sides, so 1.0 gives 32767, -1.0 gives -32767 and 0.5 gives 16384
// (16383.5 rounded away from zero). Values beyond full scale are clamped first, as they would not
// fit an int16_t.
int16_t toInt16(float v) {
    if (!(v == v)) return 0;  // NaN in a float file becomes silence
    const float scaled = std::clamp(v, -1.0f, 1.0f) * 32767.0f;
    return static_cast<int16_t>(std::lround(scaled));
}

// Integer widths keep their top 16 bits; lower bits are dropped without rounding or dither. `at`
// is the sample's first byte, and the whole sample must lie inside `data`.
int16_t sampleAt(std::string_view data, size_t at, const Format& f) {
    switch (f.bits) {
        // 8-bit WAV samples are unsigned with silence at 128: 0 becomes -32768, 128 becomes 0 and
        // 255 becomes 32512.
        case 8: return static_cast<int16_t>((static_cast<int>(static_cast<uint8_t>(data[at])) - 128) << 8);
        case 16: return static_cast<int16_t>(u16(data, at));
        // Starting one byte in skips the least significant byte: 56 34 12 reads as 0x1234.
        case 24: return static_cast<int16_t>(u16(data, at + 1));
        default: {
            const uint32_t raw = u32(data, at);
            if (f.tag == kFormatFloat) {
                float v;
                // Copies the bit pattern; a cast would convert the integer's value instead.
                std::memcpy(&v, &raw, sizeof v);
                return toInt16(v);
            }
            return static_cast<int16_t>(raw >> 16);
        }
    }
}

void put16(std::string& out, uint16_t v) {
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>(v >> 8));
}
void put32(std::string& out, uint32_t v) {
    put16(out, static_cast<uint16_t>(v & 0xffff));
    put16(out, static_cast<uint16_t>(v >> 16));
}

}  // namespace

AudioClip WavFile::decode(std::string_view bytes, const std::string& name) {
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE")
        fail(name, "no RIFF/WAVE header");
    std::optional<Format> format;
    std::optional<std::string_view> data;
    // The first chunk follows "RIFF", a 4-byte size and "WAVE". That size is not compared with the
    // real length; the chunk checks below do the bounding.
    size_t at = 12;
    // Fewer than 8 bytes left cannot hold a chunk header, so such a tail is ignored. A final odd
    // chunk without its pad byte puts `at` one past the end, which simply ends the loop.
    while (at + 8 <= bytes.size()) {
        const std::string_view id = bytes.substr(at, 4);
        const uint32_t size = u32(bytes, at + 4);
        const size_t body = at + 8;
        // Compared with what remains, not as body + size, so the sum cannot wrap. The loop
        // condition keeps body within the file, so the subtraction cannot go below zero.
        if (size > bytes.size() - body)
            fail(name, "chunk \"" + std::string(id) + "\" claims " + std::to_string(size) + " bytes but only " +
                           std::to_string(bytes.size() - body) + " remain");
        const std::string_view chunk = bytes.substr(body, size);
        // Unknown chunks are stepped over, and a repeated chunk replaces the earlier one.
        if (id == "fmt ") format = parseFormat(chunk, name);
        else if (id == "data") data = chunk;
        // Chunks are padded to an even size.
        at = body + size + (size & 1u);
    }
    if (!format) fail(name, "no \"fmt \" chunk");
    if (!data) fail(name, "no \"data\" chunk");
    if (data->empty()) fail(name, "the data chunk is empty");
    const size_t frameBytes = static_cast<size_t>(format->blockAlign);
    // With 4-byte frames, 10 bytes would leave half a frame; passing this check also makes the
    // sample count a multiple of the channels.
    if (data->size() % frameBytes != 0)
        fail(name, "the data chunk holds " + std::to_string(data->size()) + " bytes, not whole frames of " +
                       std::to_string(frameBytes));
    const size_t sampleBytes = static_cast<size_t>(format->bits / 8);
    // Counts samples, not frames: 12 bytes of 16-bit stereo are 6 samples in 3 frames, kept in
    // file order.
    const size_t count = data->size() / sampleBytes;
    std::vector<int16_t> samples(count);
    for (size_t i = 0; i < count; ++i) samples[i] = sampleAt(*data, i * sampleBytes, *format);
    return AudioClip(name, format->channels, format->sampleRate, std::move(samples));
}

AudioClip WavFile::read(const std::filesystem::path& file, const std::string& name) {
    // Binary mode keeps the platform from translating line-ending bytes inside the audio.
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ResourceError("cannot read sound clip \"" + name + "\" from " + file.string());
    std::ostringstream buffer;
    buffer << in.rdbuf();
    return decode(buffer.str(), name);
}

std::string WavFile::encode(const AudioClip& clip) {
    const auto& samples = clip.samples();
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    const uint16_t channels = static_cast<uint16_t>(clip.channels());
    const uint32_t rate = static_cast<uint32_t>(clip.sampleRate());
    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    // The RIFF size leaves out its own 8-byte header: 4 for "WAVE", 24 for the format chunk, 8 for
    // the data header, then the samples. Four data bytes give 40 here and a 48-byte file.
    put32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    put32(out, 16);
    put16(out, kFormatPcm);
    put16(out, channels);
    put32(out, rate);
    // Bytes per second: 44100 Hz stereo gives 176400.
    put32(out, rate * channels * 2);
    put16(out, static_cast<uint16_t>(channels * 2));
    put16(out, 16);
    out += "data";
    // Two bytes a sample keeps this even, so no pad byte has to follow the data.
    put32(out, dataBytes);
    for (int16_t s : samples) put16(out, static_cast<uint16_t>(s));
    return out;
}

}  // namespace engine
