// Rank-based fitness shaping: raw episode rewards become centred ranks in -0.5..0.5, so one
// outlier episode cannot swamp a generation's update. Equal rewards share their average rank,
// which keeps two tied antithetic candidates from pushing the policy anywhere.
#pragma once

#include <span>
#include <vector>

namespace engine {

std::vector<double> centredRanks(std::span<const double> fitness);

}  // namespace engine
