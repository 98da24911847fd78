// Drives the opponent car on its object by keys: W / S throttle and brake, D / A steering.
#pragma once

#include "engine/core/Component.h"

class EnemyControlKi;

class ManualInputKI : public engine::Component {
public:
    EnemyControlKi* _enemyControlKi = nullptr;

    void onStart() override;
    void onFrame() override;
};
