/*
 * Logs car positions as CSV from a component that outlives scene changes. Begin opens the file
 * first and creates the object only if that worked, then hands the open handle to the component.
 * From then on onFixedStep appends the rows and onDestroy closes the file, so the component owns
 * the handle for the rest of its life.
 */
#include "CarTrace.h"

#include <cerrno>
#include <cstring>

#include "core/RaceParticipant.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/RigidBody.h"
#include "multiplayer/BluetoothConnectionHooks.h"
#include "multiplayer/EnemyControlMulti.h"
#include "vehicles/Vehicle.h"

bool CarTrace::Begin(engine::Engine& engine, const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (file == nullptr) {
        std::fprintf(stderr, "tiltrally: --trace-cars: cannot write %s: %s\n", path.c_str(), std::strerror(errno));
        return false;
    }
    std::fputs("clock_ms,participant_id,side,x,y,z\n", file);
    auto& object = engine.createObject("CarTrace");
    object.keepAcrossScenes();
    object.addComponent<CarTrace>().file_ = file;
    return true;
}

void CarTrace::onFixedStep() {
    if (file_ == nullptr) return;
    int64_t clock = engine::Clock::Now();
    // The server's clock: a local stamp t is t + offset over there.
    if (engine::SceneObject* holder = engine().find(BluetoothConnectionHooks::kObjectName))
        if (auto* link = holder->getComponent<BluetoothConnectionHooks>())
            if (link->TimeSyncFinished() && !link->Server()) clock += link->TimeSyncResult();
    for (Vehicle* car : engine().findComponents<Vehicle>()) {
        // Both pointers are read below, so a car that lacks a body or a participant gets no row in
        // this step.
        if (car->rigidbody == nullptr || car->raceParticipant == nullptr) continue;
        const glm::vec3 p = car->rigidbody->position();
        std::fprintf(file_, "%lld,%d,%s,%.3f,%.3f,%.3f\n", static_cast<long long>(clock), car->raceParticipant->ID,
                     dynamic_cast<EnemyControlMulti*>(car) ? "remote" : "own", p.x, p.y, p.z);
    }
}

void CarTrace::onDestroy() {
    if (file_ != nullptr) std::fclose(file_);
    // A null handle makes a later step or a second destroy do nothing.
    file_ = nullptr;
}
