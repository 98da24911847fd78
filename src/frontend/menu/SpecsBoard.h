// The car stats board: a car's name and four bars (top speed, acceleration, handling, drift).
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

namespace engine {
class Text;
}
class SpecsBar;

class SpecsBoard : public engine::Component {
public:
    engine::ComponentRef<engine::Text> nameOfCarText;
    engine::ComponentRef<SpecsBar> specsBarMaxSpeed, specsBarAcceleration, specsBarHandling, specsBarDrift;

    void FillSpecsBoxValues(const std::string& nameOfCar, float maxSpeed, float acceleration, float handling, float drift);
};
