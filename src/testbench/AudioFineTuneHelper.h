// Tuning car sounds on the test car: T steps its engine sound to the next settings asset of a
// list, R to the previous (both wrap), and the debug overlay shows which one plays. It removes
// itself when the game flow runs, so it can never change a real race's sound.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

class EngineAndDriftSoundSettings;
class EngineAudio;

class AudioFineTuneHelper : public engine::Component {
public:
    // The test car's cage (the vehicle assembly's name for it).
    static constexpr const char* kTestCarName = "VehicleCage";

    std::vector<std::shared_ptr<const EngineAndDriftSoundSettings>> _engineAndDriftSoundSettingsList;
    engine::ComponentRef<EngineAudio> _engineAudio;
    int index = 0;
    int startIndex = 0;

    // The next and previous list entry, wrapping; nothing without a list.
    void Next();
    void Previous();

    void onCreate() override;
    void onFrame() override;

private:
    void Apply();
    bool warned_ = false;
};
