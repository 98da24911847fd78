// A jump box: tells a car driving in that it is now jumping and, as it leaves, that it left.
#pragma once

#include "engine/core/Component.h"

class JumpingBoxMessenger : public engine::Component {
public:
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;
};
