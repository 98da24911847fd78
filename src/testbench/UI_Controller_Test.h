// A bare speedometer for a test car: its forward speed in km/h on the text "TextSpeed".
#pragma once

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

class UI_Controller_Test : public engine::Component {
public:
    engine::ObjectRef targetFollow;  // the object of the car to measure

    void onStart() override;
    void onFrame() override;

private:
    engine::ObjectRef speedometer_;
};
