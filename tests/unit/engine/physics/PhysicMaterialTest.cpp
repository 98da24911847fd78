// The material combine rule: the stronger rule of the two materials decides.
#include <gtest/gtest.h>

#include "engine/physics/PhysicMaterial.h"

namespace {

using engine::MaterialCombine;

// Checks how two materials' values become one when each material brings its own combine rule.
TEST(PhysicMaterialCombine, StrongerRuleWins) {
    struct Case {
        MaterialCombine a, b;
        float expected;  // for the values 0.2 and 0.8
    };
    // Together the cases fix the order Average < Minimum < Multiply < Maximum. Multiply beats
    // Minimum, for instance, so 0.2 x 0.8 = 0.16 is expected and not 0.2.
    const Case cases[] = {
        {MaterialCombine::Average, MaterialCombine::Average, 0.5f},
        {MaterialCombine::Average, MaterialCombine::Minimum, 0.2f},
        {MaterialCombine::Multiply, MaterialCombine::Minimum, 0.16f},
        {MaterialCombine::Minimum, MaterialCombine::Maximum, 0.8f},
        {MaterialCombine::Maximum, MaterialCombine::Multiply, 0.8f},
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(engine::combineMaterialValues(0.2f, c.a, 0.8f, c.b), c.expected);
        EXPECT_FLOAT_EQ(engine::combineMaterialValues(0.8f, c.b, 0.2f, c.a), c.expected) << "symmetric";
    }
    // A lower-case name is not matched and gives an empty result, not a default rule.
    EXPECT_FALSE(engine::materialCombineFromName("average").has_value());
}

}  // namespace
