// Switches the LostKI scene between its top views: the first is shown at start, each press of the
// switch button (C in a developer run) shows the next, wrapping to the first.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

class KICameraCoordinator : public engine::Component {
public:
    std::vector<engine::ObjectRef> topViews;  // the cameras' objects
    int32_t cameraIndex = 0;

    void onStart() override;
    void onFrame() override;
    // Without cameras nothing happens.
    void buttonSwitchCamera();

private:
    void Show(size_t index, bool shown);
};
