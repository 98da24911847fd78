// The start countdown: "3", "2", "1", "GO!" each fading in and out over a third of the given
// time, so "GO!" is up at the race start, with three low beeps and a high one at the start.
// A time of zero or less (a late start message) shows only "GO!" briefly with the high beep.
// Everything runs in game time: a paused game holds the countdown.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/FrameTask.h"
#include "engine/core/ObjectRef.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

class Countdown : public engine::Component {
public:
    static constexpr const char* kDigits[4] = {"3", "2", "1", "GO!"};
    // How long the lone "GO!" of a late countdown stays, seconds of game time.
    static constexpr float kLateGoTime_s = 0.5f;

    engine::ComponentRef<engine::CanvasGroup> canvasGroup;
    engine::ComponentRef<engine::Text> _text;
    engine::ComponentRef<engine::AudioSource> beepAudioSource;
    std::shared_ptr<const engine::AudioClip> beepLow, beepHigh;

    void onStart() override;
    void ShowCountdown(int64_t ms);
    // Either of its two tasks still running.
    bool IsRunning() const;

private:
    engine::Task Digits(float T, int firstDigit);
    engine::Task Beeps(float T, bool lowBeeps);
    void Play(const std::shared_ptr<const engine::AudioClip>& clip);
    void Stop();
    void SetAlpha(float alpha);

    engine::TaskHandle digits_{}, beeps_{};
    bool started_ = false;
};
