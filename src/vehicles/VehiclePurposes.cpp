/*
 * Maps a participant purpose to the setup of its car and attaches the matching control component.
 * For is the table of layer, control class name and agent template; AddControl first asks it
 * whether the purpose is known, then picks the component type through its own chain of
 * comparisons. The two lists are separate, so a new purpose needs an entry in both.
 */
#include "vehicles/VehiclePurposes.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "multiplayer/EnemyControlMulti.h"
#include "opponents/EnemyControlKi.h"
#include "vehicles/PlayerControlMulti.h"
#include "vehicles/PlayerControlMultiFakeMessageSend.h"
#include "vehicles/PlayerControlSingle.h"
#include "vehicles/PlayerControlTestDrive.h"
#include "prototypes/Test_KI.h"
#include "vehicles/VehicleAssemblyError.h"

// The views in a row point to string literals, so a returned row stays usable for as long as the
// caller keeps it.
std::optional<VehiclePurpose> VehiclePurposes::For(RaceParticipantPurpose purpose) {
    using P = RaceParticipantPurpose;
    // There is no default branch: NONE breaks out and a value outside the enumeration matches no
    // case, and both end in the nullopt below.
    switch (purpose) {
        case P::PLAYER_TESTDRIVE: return VehiclePurpose{"Player", "PlayerControlTestDrive", ""};
        case P::PLAYER_SINGLE: return VehiclePurpose{"Player", "PlayerControlSingle", ""};
        // The training car and the LOST_KI car are driven by EnemyControlKi yet sit on the
        // "Player" layer, so the layer cannot be worked out from the control class.
        case P::ENEMY_SINGLE_KI_TRAINING_V8:
            return VehiclePurpose{"Player", "EnemyControlKi", "ML-KI/ML-Wrapper/AgentV8/AV8_ML-Wrapper"};
        case P::LOST_KI: return VehiclePurpose{"Player", "EnemyControlKi", "ML-KI/ML-Wrapper/LostKi/LostKi-Wrapper"};
        case P::ENEMY_SINGLE_KI: return VehiclePurpose{"Enemy", "EnemyControlKi", "ML-KI/ML-Wrapper/KISystem/KISystem"};
        case P::PLAYER_MULTI: return VehiclePurpose{"Player", "PlayerControlMulti", ""};
        case P::PLAYER_MULTI_FAKE_SENDING: return VehiclePurpose{"Player", "PlayerControlMultiFakeMessageSend", ""};
        case P::PLAYER_ENEMY_TEST: return VehiclePurpose{"Enemy", "Test_KI", ""};
        case P::ENEMY_MULTI_HUMAN: return VehiclePurpose{"Enemy", "EnemyControlMulti", ""};
        // Same control as ENEMY_SINGLE_KI but with an empty template, as no agent objects are made
        // beside this car.
        case P::ENEMY_MULTI_KI: return VehiclePurpose{"Enemy", "EnemyControlKi", ""};
        case P::NONE: break;
    }
    return std::nullopt;
}

// The caller gets the component as its base class, so code that needs the concrete type has to
// cast.
VehicleBaseControl& VehiclePurposes::AddControl(engine::SceneObject& cageRoot, RaceParticipantPurpose purpose) {
    const std::optional<VehiclePurpose> row = For(purpose);
    if (!row) throw VehicleAssemblyError("no control class for vehicle purpose " + enumName(purpose));
    if (purpose == RaceParticipantPurpose::PLAYER_SINGLE) return cageRoot.addComponent<PlayerControlSingle>();
    // Four purposes share this control; what sets them apart is the agent objects the spawner
    // makes afterwards.
    if (purpose == RaceParticipantPurpose::ENEMY_SINGLE_KI || purpose == RaceParticipantPurpose::ENEMY_MULTI_KI ||
        purpose == RaceParticipantPurpose::ENEMY_SINGLE_KI_TRAINING_V8 || purpose == RaceParticipantPurpose::LOST_KI)
        return cageRoot.addComponent<EnemyControlKi>();
    if (purpose == RaceParticipantPurpose::PLAYER_TESTDRIVE) return cageRoot.addComponent<PlayerControlTestDrive>();
    if (purpose == RaceParticipantPurpose::PLAYER_ENEMY_TEST) return cageRoot.addComponent<Test_KI>();
    if (purpose == RaceParticipantPurpose::PLAYER_MULTI) return cageRoot.addComponent<PlayerControlMulti>();
    if (purpose == RaceParticipantPurpose::ENEMY_MULTI_HUMAN) return cageRoot.addComponent<EnemyControlMulti>();
    if (purpose == RaceParticipantPurpose::PLAYER_MULTI_FAKE_SENDING)
        return cageRoot.addComponent<PlayerControlMultiFakeMessageSend>();
    // The opponent, remote-car and test controls arrive with their own subsystems; until then a
    // car for them cannot be driven, so it is not built at all.
    throw VehicleAssemblyError("vehicle purpose " + enumName(purpose) + " needs the control " +
                               std::string(row->controlClass) + ", which this build does not have yet");
}
