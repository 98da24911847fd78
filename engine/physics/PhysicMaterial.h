// Surface properties of a collider and the rule that combines the two materials of a contact.
#pragma once

#include <optional>
#include <string_view>

namespace engine {

// How two materials' values are combined. When the two colliders ask for different rules the
// higher one in this order wins: Maximum, Multiply, Minimum, Average.
enum class MaterialCombine { Average = 0, Minimum = 1, Multiply = 2, Maximum = 3 };

struct PhysicMaterial {
    float friction = 0.6f;     // Coulomb coefficient, 0 = ice
    float restitution = 0.0f;  // 0 = no bounce, 1 = elastic
    MaterialCombine frictionCombine = MaterialCombine::Average;
    MaterialCombine restitutionCombine = MaterialCombine::Average;

    bool operator==(const PhysicMaterial&) const = default;
};

float combineMaterialValues(float a, MaterialCombine ruleA, float b, MaterialCombine ruleB);
float combinedFriction(const PhysicMaterial& a, const PhysicMaterial& b);
float combinedRestitution(const PhysicMaterial& a, const PhysicMaterial& b);

// "Average", "Minimum", "Multiply", "Maximum"; nullopt for anything else.
std::optional<MaterialCombine> materialCombineFromName(std::string_view name);

}  // namespace engine
