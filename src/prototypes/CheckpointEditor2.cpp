/*
 * Inserts a checkpoint where the driven car stands when the H key is released; the key is tested
 * first, so the car is looked up only when one is needed.
 */
#include "prototypes/CheckpointEditor2.h"

#include "core/RaceParticipant.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/physics/RigidBody.h"
#include "vehicles/VehicleBaseControl.h"

engine::SceneObject* CheckpointEditor2::Driver() {
    // The search below runs only while `driver` resolves to nothing; its result is stored there
    // for later insertions.
    if (engine::SceneObject* o = engine().resolve(driver)) return o;
    for (VehicleBaseControl* car : engine().findComponents<VehicleBaseControl>()) {
        if (car->raceParticipant == nullptr || !car->raceParticipant->IsPlayer() || car->rigidbody == nullptr) continue;
        driver = car->rigidbody->object().ref();
        return &car->rigidbody->object();
    }
    return nullptr;
}

void CheckpointEditor2::HandleInsertion() {
    const engine::Input* input = engine().findSystem<engine::Input>();
    if (input == nullptr || !input->getKeyUp(engine::Key::H)) return;
    engine::SceneObject* car = Driver();
    if (car == nullptr) {
        engine::Log::warning("CheckpointEditor2: no driver to take the checkpoint's place from; ignored");
        return;
    }
    // An option outside the list gives size 0 and is still passed on, so InsertCheckpoint refuses
    // it with its warning. With 5 checkpoints the index may be 0 to 5, where 5 appends.
    const int32_t size = insertOption >= 0 && static_cast<size_t>(insertOption) < _checkpoints->size()
                             ? static_cast<int32_t>((*_checkpoints)[static_cast<size_t>(insertOption)].size())
                             : 0;
    InsertCheckpoint(insertOption, insertBeforeIndex, car->transform().position(), 0, size);
}
