// Everything in engine/math in one include.
#pragma once

#include "engine/math/Angles.h"
#include "engine/math/Constants.h"
#include "engine/math/Finite.h"
#include "engine/math/Interpolation.h"
#include "engine/math/Pose.h"
#include "engine/math/Rotation.h"
#include "engine/math/Scalar.h"
#include "engine/math/Vectors.h"
