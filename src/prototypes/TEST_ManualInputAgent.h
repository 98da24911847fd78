// Drives the TEST_MoveCarKI on its object by keys: the "Vertical" axis, and D / A for full steering.
#pragma once

#include "engine/core/Component.h"

class TEST_MoveCarKI;

class TEST_ManualInputAgent : public engine::Component {
public:
    TEST_MoveCarKI* _testMoveCarKi = nullptr;

    void onStart() override;
    void onFrame() override;
};
