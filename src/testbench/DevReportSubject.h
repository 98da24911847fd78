// Marks the object a test scene exists for when it is not a car: the dev report follows its path
// and reports it under the class the scene names.
#pragma once

#include <string>

#include "engine/core/Component.h"

class DevReportSubject : public engine::Component {
public:
    std::string className;
};
