// Marks the tutorial's intro screen; it has no behaviour of its own.
#pragma once

#include "engine/core/Component.h"

class IntroController : public engine::Component {
public:
    IntroController() = default;
};
