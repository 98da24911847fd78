// The homing rocket's asset: its low-poly model and the template "Items/rocket_002" the scene
// builder instantiates for every rocket (physics body with trigger, emitters, sounds).
#pragma once

#include "cargen/CarGenerator.h"

namespace cargen {

GeneratedFiles generateRocket();

}  // namespace cargen
