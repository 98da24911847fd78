// The route options of one track and direction: rings of checkpoints in driving order, indexed
// by option number as loaded. Every opponent of a race shares one list that nobody changes.
#pragma once

#include <memory>
#include <vector>

#include "opponents/KiCheckpoint.h"

using RouteOption = std::vector<KiCheckpoint>;
using RouteOptions = std::vector<RouteOption>;
using SharedRouteOptions = std::shared_ptr<const RouteOptions>;
