// The race scene's companion listener for the other phone's ready report (key 9): it hands the
// report to the race controller's countdown check. Registering replaces the race controller's own
// key-9 listener when it comes later, so whichever registers last receives the report.
#pragma once

#include "engine/core/Component.h"

class MapLoadingHelper : public engine::Component {
public:
    void onStart() override;
};
