/*
 * Lets a tester step through a list of engine sound settings on a running car. Each frame it makes
 * sure it holds the test car's EngineAudio, lets the T and R keys move the index, and writes the
 * chosen entry to the car. Until the car is found and the start index is valid, the frame ends
 * early and the keys do nothing.
 */
#include "testbench/AudioFineTuneHelper.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "frontend/audio/EngineAndDriftSoundSettings.h"
#include "frontend/audio/EngineAudio.h"
#include "testbench/UI_Controller_Debug.h"

void AudioFineTuneHelper::onCreate() {
    if (engine().findIncludingInactive("GameFlowController") != nullptr) {
        engine::Log::info("Destroied AudioFineTuneHelper because GameFlowController is present");
        object().destroy();
    }
}

void AudioFineTuneHelper::Next() {
    const int count = static_cast<int>(_engineAndDriftSoundSettingsList.size());
    if (count == 0) return;
    // Wraps at the end: with 3 entries, index 2 goes to 0. The count of 0 is turned away above
    // because the remainder would divide by it.
    index = (index + 1) % count;
}

void AudioFineTuneHelper::Previous() {
    const int count = static_cast<int>(_engineAndDriftSoundSettingsList.size());
    if (count == 0) return;
    // Adding count keeps the left side from going negative, as C++ would give -1 for -1 % 3; from
    // index 0 of 3 this yields 2.
    index = (index - 1 + count) % count;
}

void AudioFineTuneHelper::Apply() {
    EngineAudio* audio = _engineAudio.get();
    if (audio == nullptr || index < 0 || index >= static_cast<int>(_engineAndDriftSoundSettingsList.size())) return;
    audio->_audioSettings = _engineAndDriftSoundSettingsList[static_cast<size_t>(index)];
    UI_Controller_Debug::SomeText02() = "Current Sound: " + std::to_string(index);
}

void AudioFineTuneHelper::onFrame() {
    const int count = static_cast<int>(_engineAndDriftSoundSettingsList.size());
    // The search by name repeats each frame while the reference is empty, so the car may appear
    // later than this helper.
    if (_engineAudio.get() == nullptr) {
        engine::SceneObject* car = engine().find(kTestCarName);
        EngineAudio* audio = car ? car->getComponentInChildren<EngineAudio>() : nullptr;
        if (audio == nullptr) return;
        // Without a list, or with a start past it, the car keeps its own sound.
        if (count == 0 || startIndex < 0 || startIndex >= count) {
            // The test runs again each frame, but the flag limits the log to one warning.
            if (!warned_) engine::Log::warning("AudioFineTuneHelper: no sound settings at start index {} of {}", startIndex, count);
            warned_ = true;
            return;
        }
        _engineAudio = engine::ComponentRef<EngineAudio>(audio);
        index = startIndex;
    }
    if (engine::Input* input = engine().findSystem<engine::Input>()) {
        if (input->getKeyDown(engine::Key::T)) Next();
        if (input->getKeyDown(engine::Key::R)) Previous();
    }
    // Runs without a key press too, so the start entry takes effect at once and settings put on
    // the car elsewhere are overwritten next frame.
    Apply();
}
