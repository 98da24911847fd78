// Which physics layer, control class and extra agent objects each participant purpose gives a car.
#pragma once

#include <optional>
#include <string_view>

#include "core/RaceParticipantPurpose.h"

class VehicleBaseControl;
namespace engine {
class SceneObject;
}

struct VehiclePurpose {
    std::string_view layer;          // "Player" or "Enemy"
    std::string_view controlClass;   // the control component's class name
    std::string_view agentTemplate;  // template of the agent objects made beside the car; empty for none
};

class VehiclePurposes {
public:
    // Nothing for NONE and values outside the table.
    static std::optional<VehiclePurpose> For(RaceParticipantPurpose purpose);

    // Adds the purpose's control to the cage root. Throws VehicleAssemblyError, naming the class,
    // for a purpose whose control this build does not have yet.
    static VehicleBaseControl& AddControl(engine::SceneObject& cageRoot, RaceParticipantPurpose purpose);
};
