// Clock offset from timestamp exchanges: the local side sends at t0 (its clock), the peer stamps
// t1 (its clock) and the reply arrives at t2. Assuming the two legs take equally long, the peer's
// clock read t1 at local (t0 + t2) / 2. The exchange with the shortest round trip bounds the
// error best (by half of that round trip), so only that one is kept.
#pragma once

#include <cstdint>

namespace engine::link {

class ClockSyncEstimator {
public:
    void reset() { *this = ClockSyncEstimator{}; }
    // False (and ignored) when the stamps cannot be one exchange: the reply came before the request.
    bool addSample(std::int64_t t0Ms, std::int64_t t1Ms, std::int64_t t2Ms);

    int sampleCount() const { return samples_; }
    bool hasResult() const { return samples_ > 0; }
    // Peer clock minus local clock, so that local time = peer time - offset.
    std::int64_t offsetMs() const { return offsetMs_; }
    std::int64_t roundTripMs() const { return roundTripMs_; }

private:
    int samples_ = 0;
    std::int64_t offsetMs_ = 0;
    std::int64_t roundTripMs_ = 0;
};

}  // namespace engine::link
