/*
 * Offers scene builders by name: each fills the scene it is handed with objects and leaves the
 * running to their components. In the sound bench a start component spawns the car and loads the
 * overlay, while the tuning tools share an object of their own. The link bench builds neither
 * track nor car.
 */
#include "testbench/SoundTuningScenes.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "frontend/audio/EngineAndDriftSoundSettings.h"
#include "testbench/AudioFineTuneHelper.h"
#include "testbench/CarEngineSimulator.h"
#include "testbench/EngineShiftSimulator.h"
#include "testbench/LegacyLinkBench.h"
#include "multiplayer/legacy/LegacyBluetoothConnector.h"
#include "multiplayer/legacy/MessageController.h"
#include "testbench/TestCarSpawn.h"
#include "testbench/TestScenes.h"
#include "testbench/UI_Controller_Debug.h"
#include "vehicles/VehicleBaseControl.h"

namespace testbench {
namespace {

// Puts the test car on the grid and lays the debug overlay over the bench.
class SoundBenchStart : public engine::Component {
public:
    void onStart() override {
        // Without a start position the car goes to the origin with the identity rotation (glm's
        // quat takes w first).
        engine::SceneObject* start = testOvalStartPosition(0);
        spawnPlayerTestCar(AvailableVehicles::CompactRallyCar, start ? start->transform().position() : glm::vec3(0.0f),
                           start ? start->transform().rotation() : glm::quat(1, 0, 0, 0));
        // Additive keeps the bench loaded alongside the overlay, and the check avoids asking for a
        // second copy.
        if (!engine().scenes().isLoaded(UI_Controller_Debug::kSceneName))
            engine().scenes().loadAsync(UI_Controller_Debug::kSceneName, engine::LoadSceneMode::Additive);
    }
};

void audioFineTuneBench(engine::Scene& scene) {
    buildTestOvalGround(scene);
    scene.createObject("SoundBench").addComponent<SoundBenchStart>();
    auto& tools = scene.createObject("SoundTuning");
    auto& switcher = tools.addComponent<AudioFineTuneHelper>();
    // Loads "Settings 1" to "Settings 4" into list indices 0 to 3, so startIndex 3 below picks
    // "Settings 4".
    for (int i = 1; i <= 4; ++i)
        switcher._engineAndDriftSoundSettingsList.push_back(
            EngineAndDriftSoundSettings::Load("Audio/Settings/Settings " + std::to_string(i)));
    switcher.startIndex = 3;  // the race's own sound first
    tools.addComponent<CarEngineSimulator>();
    tools.addComponent<EngineShiftSimulator>();
}

// The earlier link's connector and message store on one object, with the bench that drives them.
void legacyLinkBench(engine::Scene& scene) {
    auto& link = scene.createObject(LegacyLinkBench::kObjectName);
    link.addComponent<Assets::Scripts::Connectivity::BluetoothConnector>();
    link.addComponent<Assets::Scripts::Connectivity::MessageController>();
    // Looks for the connector and controller on its own object; placed on another one it would
    // return early every frame.
    link.addComponent<LegacyLinkBench>();
    link.addComponent<Assets::Scripts::Archive::BluetoothListener>();
}

}  // namespace

const std::vector<std::pair<std::string, std::function<void(engine::Scene&)>>>& soundTuningScenes() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<std::pair<std::string, std::function<void(engine::Scene&)>>> list = {
        {"Test-AudioFineTuneHelper", audioFineTuneBench},
        {"Test-LegacyLink", legacyLinkBench},
    };
    return list;
}

}  // namespace testbench
