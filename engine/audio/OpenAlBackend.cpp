#include "engine/audio/OpenAlBackend.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <unordered_map>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Below this a voice is held rather than played: OpenAL refuses a pitch of 0.
constexpr float kHoldPitch = 1e-4f;
// Mixer groups may boost up to +20 dB, so a source may need more than OpenAL's default ceiling of 1.
constexpr float kMaxSourceGain = 16.0f;

// A machine without a sound card would otherwise greet every windowed start with a screen of the
// sound libraries' own complaints; the game says in one line that it runs silent instead. OpenAL
// reads these at its first call, and a choice the player made in the environment stays.
void quietenSoundLibraries() {
    if (!Log::enabled()) setenv("ALSOFT_LOGLEVEL", "0", 0);
    std::error_code error;
    // Without ALSA's device nodes its backend can only fail, loudly (through ALSA's own printer).
    if (!std::filesystem::exists("/dev/snd", error)) setenv("ALSOFT_DRIVERS", "-alsa", 0);
}

}  // namespace

struct OpenAlBackend::Impl {
    struct Voice {
        ALuint source = 0;
        std::shared_ptr<const AudioClip> clip;
        VoiceParams params;
        bool heldByPitch = false;
    };
    struct Buffer {
        std::weak_ptr<const AudioClip> clip;
        ALuint buffer = 0;
    };

    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    LPALCRENDERSAMPLESSOFT render = nullptr;
    std::unordered_map<VoiceId, Voice> voices;
    std::unordered_map<const AudioClip*, Buffer> buffers;
    VoiceId nextId = 1;
    bool warnedNoSource = false;

    ~Impl() {
        if (context) {
            alcMakeContextCurrent(context);
            for (auto& [id, v] : voices) {
                alSourceStop(v.source);
                alSourcei(v.source, AL_BUFFER, 0);
                alDeleteSources(1, &v.source);
            }
            for (auto& [clip, b] : buffers) alDeleteBuffers(1, &b.buffer);
            alcMakeContextCurrent(nullptr);
            alcDestroyContext(context);
        }
        if (device) alcCloseDevice(device);
    }

    ALint state(const Voice& v) const {
        ALint s = AL_STOPPED;
        alGetSourcei(v.source, AL_SOURCE_STATE, &s);
        return s;
    }

    ALuint bufferFor(const std::shared_ptr<const AudioClip>& clip) {
        if (auto it = buffers.find(clip.get()); it != buffers.end()) {
            if (it->second.clip.lock() == clip) return it->second.buffer;
            // A clip that died left its address to a new one; no voice holds the old buffer.
            alDeleteBuffers(1, &it->second.buffer);
            buffers.erase(it);
        }
        ALuint buffer = 0;
        alGenBuffers(1, &buffer);
        const ALenum format = clip->channels() == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
        alBufferData(buffer, format, clip->samples().data(),
                     static_cast<ALsizei>(clip->samples().size() * sizeof(int16_t)), clip->sampleRate());
        buffers.emplace(clip.get(), Buffer{clip, buffer});
        return buffer;
    }

    void release(Voice& v) {
        alSourceStop(v.source);
        alSourcei(v.source, AL_BUFFER, 0);
        v.clip.reset();
        v.heldByPitch = false;
    }

    void apply(Voice& v, const VoiceParams& p) {
        v.params = p;
        alSourcef(v.source, AL_GAIN, std::max(0.0f, p.gain));
        alSourcei(v.source, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
        // OpenAL looks down -z; the engine's listener frame looks down +z.
        alSource3f(v.source, AL_POSITION, p.pan.x, p.pan.y, -p.pan.z);
        if (!v.clip) return;
        if (p.pitch < kHoldPitch) {
            if (state(v) == AL_PLAYING) {
                alSourcePause(v.source);
                v.heldByPitch = true;
            }
            return;
        }
        alSourcef(v.source, AL_PITCH, p.pitch);
        if (v.heldByPitch) {
            if (state(v) == AL_PAUSED) alSourcePlay(v.source);
            v.heldByPitch = false;
        }
    }

    Voice* find(VoiceId id) {
        auto it = voices.find(id);
        return it == voices.end() ? nullptr : &it->second;
    }
    const Voice* find(VoiceId id) const {
        auto it = voices.find(id);
        return it == voices.end() ? nullptr : &it->second;
    }
};

namespace {

std::unique_ptr<OpenAlBackend> finishOpening(std::unique_ptr<OpenAlBackend::Impl> impl, const ALCint* attributes,
                                             std::string* error) {
    impl->context = alcCreateContext(impl->device, attributes);
    if (!impl->context || !alcMakeContextCurrent(impl->context)) {
        if (error) *error = "could not create an OpenAL context";
        return nullptr;
    }
    // Distance and doppler are already in the gains and pitches the engine passes.
    alDistanceModel(AL_NONE);
    alDopplerFactor(0.0f);
    const ALfloat orientation[] = {0.0f, 0.0f, -1.0f, 0.0f, 1.0f, 0.0f};
    alListener3f(AL_POSITION, 0.0f, 0.0f, 0.0f);
    alListenerfv(AL_ORIENTATION, orientation);
    alListenerf(AL_GAIN, 1.0f);
    return std::make_unique<OpenAlBackend>(std::move(impl));
}

}  // namespace

OpenAlBackend::OpenAlBackend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
OpenAlBackend::~OpenAlBackend() = default;

std::unique_ptr<OpenAlBackend> OpenAlBackend::openDefaultDevice(std::string* error) {
    quietenSoundLibraries();
    auto impl = std::make_unique<Impl>();
    impl->device = alcOpenDevice(nullptr);
    if (!impl->device) {
        if (error) *error = "no sound device could be opened";
        return nullptr;
    }
    return finishOpening(std::move(impl), nullptr, error);
}

std::unique_ptr<OpenAlBackend> OpenAlBackend::openLoopback(int sampleRate, std::string* error) {
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        if (error) *error = "this OpenAL has no loopback devices (ALC_SOFT_loopback)";
        return nullptr;
    }
    auto openDevice =
        reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto impl = std::make_unique<Impl>();
    impl->render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    impl->device = openDevice ? openDevice(nullptr) : nullptr;
    if (!impl->device || !impl->render) {
        if (error) *error = "could not open an OpenAL loopback device";
        return nullptr;
    }
    std::vector<ALCint> attributes = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                                      ALC_FREQUENCY, sampleRate};
    // Plain stereo panning: head-related filtering would make rendered levels depend on the machine's config.
    if (alcIsExtensionPresent(impl->device, "ALC_SOFT_HRTF")) {
        attributes.push_back(ALC_HRTF_SOFT);
        attributes.push_back(ALC_FALSE);
    }
    attributes.push_back(0);
    return finishOpening(std::move(impl), attributes.data(), error);
}

std::string OpenAlBackend::deviceName() const {
    const ALCchar* name = alcGetString(impl_->device, ALC_DEVICE_SPECIFIER);
    return name ? name : "";
}

VoiceId OpenAlBackend::createVoice() {
    ALuint source = 0;
    alGetError();
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) {
        // Out of device voices: the source stays silent rather than failing the game.
        if (!impl_->warnedNoSource) Log::warning("OpenAL has no free source; further sounds stay silent");
        impl_->warnedNoSource = true;
        return 0;
    }
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
    alSourcef(source, AL_MAX_GAIN, kMaxSourceGain);
    const VoiceId id = impl_->nextId++;
    impl_->voices.emplace(id, Impl::Voice{source, nullptr, {}, false});
    return id;
}

void OpenAlBackend::destroyVoice(VoiceId voice) {
    auto it = impl_->voices.find(voice);
    if (it == impl_->voices.end()) return;
    impl_->release(it->second);
    alDeleteSources(1, &it->second.source);
    impl_->voices.erase(it);
}

void OpenAlBackend::start(VoiceId voice, std::shared_ptr<const AudioClip> buffer, double offsetSeconds,
                          const VoiceParams& params) {
    Impl::Voice* v = impl_->find(voice);
    if (!v || !buffer) return;
    impl_->release(*v);
    const double frames = static_cast<double>(buffer->frameCount());
    double offset = std::isfinite(offsetSeconds) ? offsetSeconds * buffer->sampleRate() : 0.0;
    offset = std::clamp(offset, 0.0, frames);
    // OpenAL rejects an offset at the very end; a one-shot started there has nothing left to play.
    if (offset >= frames) {
        if (!params.loop) return;
        offset = 0.0;
    }
    alSourcei(v->source, AL_BUFFER, static_cast<ALint>(impl_->bufferFor(buffer)));
    v->clip = std::move(buffer);
    alSourcei(v->source, AL_SAMPLE_OFFSET, static_cast<ALint>(offset));
    impl_->apply(*v, params);
    alSourcePlay(v->source);
    if (params.pitch < kHoldPitch) {
        alSourcePause(v->source);
        v->heldByPitch = true;
    }
}

void OpenAlBackend::stop(VoiceId voice) {
    if (Impl::Voice* v = impl_->find(voice)) impl_->release(*v);
}

void OpenAlBackend::setParams(VoiceId voice, const VoiceParams& params) {
    if (Impl::Voice* v = impl_->find(voice)) impl_->apply(*v, params);
}

bool OpenAlBackend::isPlaying(VoiceId voice) const {
    const Impl::Voice* v = impl_->find(voice);
    if (!v || !v->clip) return false;
    const ALint s = impl_->state(*v);
    return s == AL_PLAYING || (s == AL_PAUSED && v->heldByPitch);
}

double OpenAlBackend::bufferTime(VoiceId voice) const {
    if (!isPlaying(voice)) return 0.0;
    const Impl::Voice* v = impl_->find(voice);
    ALint offset = 0;
    alGetSourcei(v->source, AL_SAMPLE_OFFSET, &offset);
    return static_cast<double>(offset) / v->clip->sampleRate();
}

void OpenAlBackend::update(double /*realSeconds*/) {
    // Voices that ran out let go of their clips, so buffers of clips nobody holds can go.
    for (auto& [id, v] : impl_->voices)
        if (v.clip && !v.heldByPitch && impl_->state(v) == AL_STOPPED) impl_->release(v);
    for (auto it = impl_->buffers.begin(); it != impl_->buffers.end();) {
        if (it->second.clip.expired()) {
            alDeleteBuffers(1, &it->second.buffer);
            it = impl_->buffers.erase(it);
        } else {
            ++it;
        }
    }
}

void OpenAlBackend::renderLoopback(float* out, int frames) {
    if (impl_->render && frames > 0) impl_->render(impl_->device, out, frames);
}

}  // namespace engine
