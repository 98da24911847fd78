// An ideal-line file: knots of "|"-separated numbers, one per line. Anything that is not a ring
// of at least two knots must be refused with IdealLineError; a ring that is built must answer
// the race's nearest-segment questions.
#include <cstdint>
#include <string_view>

#include "core/BezierCurve.h"
#include "core/IdealLineError.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        // The race's own subdivision levels.
        const auto curve = BezierCurve::GenerateFromText(text, "fuzz input", glm::vec3(0.0f), 10, 2, false);
        BezierSpline* closest = curve->FindClosestSpline_ByCheckingAllSplines(glm::vec3(1.0f, 0.0f, 2.0f));
        curve->FindClosestSpline_ByLookingNextToCurrentSpline(glm::vec3(3.0f, 0.0f, -1.0f), closest);
    } catch (const IdealLineError&) {
    }
    return 0;
}
