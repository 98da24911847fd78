/*
 * Runs the start countdown as two tasks side by side, one fading four texts in and out, the other
 * playing the beeps. ShowCountdown derives a common step length T for both and restarts them; they
 * do not wait for each other, and IsRunning holds until both have ended.
 */
#include "frontend/raceui/Countdown.h"

#include <cmath>
#include <numbers>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace {
constexpr float kPi = std::numbers::pi_v<float>;
}

void Countdown::onStart() {
    if (!canvasGroup.get()) canvasGroup = engine::ComponentRef<engine::CanvasGroup>(object().getComponent<engine::CanvasGroup>());
    // If ShowCountdown ran before this start, the digits are already fading and must not be
    // blanked.
    if (!started_) SetAlpha(0.0f);
    started_ = true;
}

void Countdown::SetAlpha(float alpha) {
    if (engine::CanvasGroup* group = canvasGroup.get()) group->alpha = alpha;
}

bool Countdown::IsRunning() const { return isTaskRunning(digits_) || isTaskRunning(beeps_); }

void Countdown::ShowCountdown(int64_t ms) {
    engine::Log::info("BT: Countdown is getting displayed");
    if (!canvasGroup.get()) canvasGroup = engine::ComponentRef<engine::CanvasGroup>(object().getComponent<engine::CanvasGroup>());
    started_ = true;
    // A second call replaces a running countdown; otherwise two tasks would write the same text
    // and alpha.
    stopTask(digits_);
    stopTask(beeps_);
    if (ms > 0) {
        // The remaining time covers the first three texts, and the fourth follows after it: 3000
        // ms gives T = 1 s, with the fourth text starting at about 3 s.
        const float T = static_cast<float>(static_cast<double>(ms) / 1000.0 / 3.0);
        digits_ = startTask(Digits(T, 0));
        beeps_ = startTask(Beeps(T, true));
    } else {
        // Too late for the digits: the race is already running.
        digits_ = startTask(Digits(kLateGoTime_s, 3));
        beeps_ = startTask(Beeps(kLateGoTime_s, false));
    }
}

engine::Task Countdown::Digits(float T, int firstDigit) {
    engine::Log::info("UICountdown: {}", engine().time().realtimeSinceStartup());
    for (int d = firstDigit; d < 4; ++d) {
        if (engine::Text* text = _text.get()) text->setText(kDigits[d]);
        // The sine runs from -pi/2 to 3pi/2, one full turn in T seconds, so alpha goes from 0 up
        // to 1 at T/2 and back to 0.
        float v = -kPi / 2.0f;
        while (v < 3.0f * kPi / 2.0f) {
            SetAlpha((std::sin(v) + 1.0f) / 2.0f);
            v += engine().time().frameDeltaTime * 2.0f * kPi / T;
            co_await engine::nextFrame();
        }
    }
    SetAlpha(0.0f);
}

engine::Task Countdown::Beeps(float T, bool lowBeeps) {
    if (lowBeeps) {
        for (int i = 0; i < 3; ++i) {
            Play(beepLow);
            // Sound and pause add up to 0.99 T, so with T = 1 s the high beep is due at about 2.97
            // s, close to the fourth text.
            co_await engine::waitSeconds(0.66f * T);
            Stop();
            co_await engine::waitSeconds(0.33f * T);
        }
    }
    Play(beepHigh);
    co_await engine::waitSeconds(T);
    Stop();
}

void Countdown::Play(const std::shared_ptr<const engine::AudioClip>& clip) {
    engine::AudioSource* source = beepAudioSource.get();
    if (!source || !clip) return;
    source->setClip(clip);
    source->play();
}

void Countdown::Stop() {
    if (engine::AudioSource* source = beepAudioSource.get()) {
        if (beepLow) source->setClip(beepLow);
        source->stop();
    }
}
