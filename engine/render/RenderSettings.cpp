// The running game's render settings and the fog curve.
#include "engine/render/RenderSettings.h"

#include <algorithm>
#include <cmath>

#include "engine/core/PerEngine.h"

namespace engine {

// Turns view depth into the share of a surface that shows through fog, and keeps one resettable
// settings object per engine.
float Fog::visibility(float depth) const {
    if (!enabled) return 1.0f;
    switch (mode) {
        case FogMode::Linear:
            // An empty range would divide by zero below, so fog becomes a hard edge at start.
            if (end <= start) return depth < start ? 1.0f : 0.0f;
            // From 50 to 400, depth 225 gives 175 / 350 = 0.5.
            return std::clamp((end - depth) / (end - start), 0.0f, 1.0f);
        case FogMode::Exponential: return std::exp(-density * depth);
        case FogMode::ExponentialSquared: return std::exp(-(density * depth) * (density * depth));
    }
    return 1.0f;
}

RenderSettings& RenderSettings::current() { return perEngine<RenderSettings>(); }

void RenderSettings::reset() { current() = RenderSettings{}; }

}  // namespace engine
