// The race controller's view of the remote car's estimate, for the debug aim markers.
#include "core/Race.h"
#include "core/RaceController.h"
#include "core/RaceParticipant.h"
#include "multiplayer/EnemyControlMulti.h"

AimIndication RaceController::GetAimIndication(bool& success) const {
    success = false;
    if (!race_) return {};
    RaceParticipant* enemy = race_->FindHumanMultiplayerEnemy();
    const auto* car = enemy ? dynamic_cast<const EnemyControlMulti*>(enemy->vehicle.get()) : nullptr;
    if (car == nullptr) return {};
    success = true;
    AimIndication aim;
    aim.posNow = car->posESS_debug;
    aim.rotNow = car->rotESS_debug;
    aim.posAim = car->posESS_debug_aim;
    aim.rotAim = car->rotESS_debug_aim;
    return aim;
}
