// The hand-set stand-in for a trained opponent policy: steer toward the target checkpoint
// (observation 3, the signed angle to it), full throttle, no drift. It says so in its provenance
// (trainer "hand-set"), and a race that runs on it logs that.
#pragma once

#include "engine/ml/PolicyModel.h"

namespace train {

engine::PolicyModel MakeHandSetPolicy();
// The recovery agent's (6 observations, steering and throttle): the start its training goes on from.
engine::PolicyModel MakeLostKiHandSetPolicy();

}  // namespace train
