// Shortest-round-trip clock offset estimate.
#include "engine/link/ClockSyncEstimator.h"

namespace engine::link {

bool ClockSyncEstimator::addSample(std::int64_t t0Ms, std::int64_t t1Ms, std::int64_t t2Ms) {
    if (t2Ms < t0Ms) return false;
    const std::int64_t roundTrip = t2Ms - t0Ms;
    if (samples_ == 0 || roundTrip < roundTripMs_) {
        roundTripMs_ = roundTrip;
        // t0 + roundTrip / 2 without summing two epoch stamps; rounds the half millisecond down.
        offsetMs_ = t1Ms - (t0Ms + roundTrip / 2);
    }
    ++samples_;
    return true;
}

}  // namespace engine::link
