/*
 * Puts a drivable car into the scene when it starts. The start grid is read into a list, the car
 * is instantiated at slot 0, a control is found or added, and that control's object becomes the
 * target of the race camera. Without a camera object or camera control the car is still set up.
 */
#include "testbench/TestEnvironmentManagement.h"

#include <charconv>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "vehicles/MainCameraControl.h"
#include "vehicles/PlayerControlSingle.h"

std::vector<glm::vec3> TestEnvironmentManagement::StartPositions(engine::SceneObject* startPositions) {
    std::vector<glm::vec3> positions;
    if (startPositions == nullptr) return positions;
    // Sized by all children, whatever their names: with 3 children the indices 0 to 2 are accepted
    // and "StartPosition_3" is skipped.
    positions.resize(startPositions->childCount(), glm::vec3(0.0f));
    for (size_t i = 0; i < startPositions->childCount(); ++i) {
        engine::SceneObject* child = startPositions->child(i);
        const std::string& name = child->name();
        if (name.rfind("StartPosition_", 0) != 0) continue;
        const std::string number = name.substr(name.find('_') + 1);
        size_t index = 0;
        const auto r = std::from_chars(number.data(), number.data() + number.size(), index);
        // The whole rest of the name must be a number: "StartPosition_2" gives 2, while
        // "StartPosition_2b" stops at the b and is refused.
        if (number.empty() || r.ec != std::errc() || r.ptr != number.data() + number.size() || index >= positions.size()) {
            engine::Log::warning("TestEnvironmentManagement: start position \"{}\" has no index below {}; skipped", name,
                              positions.size());
            continue;
        }
        // If two children carry the same index, the later child wins.
        positions[index] = child->transform().position();
    }
    return positions;
}

void TestEnvironmentManagement::onStart() {
    const std::vector<glm::vec3> starts = StartPositions(engine().find("StartPositions"));
    const glm::vec3 start = starts.empty() ? glm::vec3(0.0f) : starts[0];
    engine::SceneObject& car = engine::Resources::instantiate(kDemoCarResource, start);
    // Our demo car is assembled with its control (the set-up reads the parts the assembly fits);
    // a demo car without one gets the local player's.
    auto* control = car.getComponentInChildren<VehicleBaseControl>(true);
    if (control == nullptr) control = &car.addComponent<PlayerControlSingle>();
    control->SetMode(VehicleMode::RACING);
    if (engine::SceneObject* holder = engine().find(MainCameraControl::kObjectName))
        if (auto* camera = holder->getComponent<MainCameraControl>()) {
            camera->SetTarget(&control->object());
            camera->SetCameraMode(RaceCameraMode::FOLLOW_TARGET_SMOOTH);
        }
}
