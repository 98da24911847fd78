// A character-controller test car: W/S change the speed by 10 per second (-5..10 m/s), A/D turn
// it at 30 degrees per second, and it falls under gravity until it stands on something.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class CharacterController;
}

class DemoCarControlCharacterControler : public engine::Component {
public:
    float speed = 0.0f;          // m/s
    float verticalSpeed = 0.0f;  // m/s, negative down

    float GetSpeed() const { return 0.0f; }
    bool IsGrounded2() const;

    void onCreate() override;
    void onFrame() override;

private:
    engine::CharacterController* controller_ = nullptr;
};
