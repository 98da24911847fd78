// The material combine rule of contacts.
#include "engine/physics/PhysicMaterial.h"

#include <algorithm>

namespace engine {

float combineMaterialValues(float a, MaterialCombine ruleA, float b, MaterialCombine ruleB) {
    // The enum's numeric order is the priority, so renumbering it changes which rule wins.
    // Friction 0.6 with Average against 0.2 with Minimum: max(0, 1) picks Minimum, giving 0.2
    // where Average would give 0.4.
    switch (std::max(ruleA, ruleB)) {
        case MaterialCombine::Maximum: return std::max(a, b);
        case MaterialCombine::Multiply: return a * b;
        case MaterialCombine::Minimum: return std::min(a, b);
        // Leaves the switch for the mean below, which also serves a value outside the enum.
        case MaterialCombine::Average: break;
    }
    return (a + b) * 0.5f;
}

float combinedFriction(const PhysicMaterial& a, const PhysicMaterial& b) {
    return combineMaterialValues(a.friction, a.frictionCombine, b.friction, b.frictionCombine);
}

float combinedRestitution(const PhysicMaterial& a, const PhysicMaterial& b) {
    return combineMaterialValues(a.restitution, a.restitutionCombine, b.restitution, b.restitutionCombine);
}

// The match is exact and case-sensitive: "average" gives nullopt, which readCombine turns into a
// load error.
std::optional<MaterialCombine> materialCombineFromName(std::string_view name) {
    if (name == "Average") return MaterialCombine::Average;
    if (name == "Minimum") return MaterialCombine::Minimum;
    if (name == "Multiply") return MaterialCombine::Multiply;
    if (name == "Maximum") return MaterialCombine::Maximum;
    return std::nullopt;
}

}  // namespace engine
