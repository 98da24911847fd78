// The tuning of a car's engine sound (asset "Audio/Settings/Settings 4.json"): the four engine
// loops as clip resource paths, the pitch range, the hand-over between the low and the high
// loops and the 3D distances. Fields the asset leaves out keep the defaults below.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/AudioClip.h"

class EngineAndDriftSoundSettings {
public:
    // One loop (the high accelerating one) or all four.
    enum class EngineAudioOptions : int32_t { Simple = 0, FourChannel = 1 };

    static constexpr const char* kResourcePath = "Audio/Settings/Settings 4";

    EngineAudioOptions engineSoundStyle = EngineAudioOptions::FourChannel;
    std::string lowAccelClip = "Audio/Effects/CarSounds/EngineLowAccel";
    std::string lowDecelClip = "Audio/Effects/CarSounds/EngineLowDecel";
    std::string highAccelClip = "Audio/Effects/CarSounds/EngineHighAccel";
    std::string highDecelClip = "Audio/Effects/CarSounds/EngineHighDecel";
    float pitchMultiplier = 1.0f;
    float lowPitchMin = 1.0f;        // at standstill
    float lowPitchMax = 6.0f;        // at full speed, and the ceiling
    float highPitchMultiplier = 0.25f;
    float maxRolloffDistance = 500.0f;  // metres
    float dopplerLevel = 1.0f;
    bool useDoppler = true;
    float lerpLow = 0.2f;   // normalised speeds between which the low loops hand over to the high ones
    float lerpHigh = 0.8f;
    float maxSpeedMultiplier = 1.0f;

    template <class Visitor>
    void visitFields(Visitor& v) {
        v("engineSoundStyle", engineSoundStyle);
        v("lowAccelClip", lowAccelClip);
        v("lowDecelClip", lowDecelClip);
        v("highAccelClip", highAccelClip);
        v("highDecelClip", highDecelClip);
        v("pitchMultiplier", pitchMultiplier);
        v("lowPitchMin", lowPitchMin);
        v("lowPitchMax", lowPitchMax);
        v("highPitchMultiplier", highPitchMultiplier);
        v("maxRolloffDistance", maxRolloffDistance);
        v("dopplerLevel", dopplerLevel);
        v("useDoppler", useDoppler);
        v("lerpLow", lerpLow);
        v("lerpHigh", lerpHigh);
        v("maxSpeedMultiplier", maxSpeedMultiplier);
    }

    // The asset of a path, read over the defaults. A missing or
    // unreadable asset logs an error and gives the defaults, so the cars still sound.
    static std::shared_ptr<const EngineAndDriftSoundSettings> Load(std::string_view resourcePath = kResourcePath);

    friend bool isKnownEnumValue(EngineAudioOptions value) {
        return value == EngineAudioOptions::Simple || value == EngineAudioOptions::FourChannel;
    }
};
