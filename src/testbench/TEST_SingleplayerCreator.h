// Test scene set-up: builds one rally car at this object's pose, points the race camera at it and
// removes its own object.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

class TEST_SingleplayerCreator : public engine::Component {
public:
    engine::ObjectRef _camera;  // the object carrying the race camera control

    void onStart() override;
};
