// The fixed colours the car meshes share (linear 0..1). Painted parts use kPaintWhite and the
// lighter greys so the paint colour shows true.
#pragma once

#include <glm/glm.hpp>

namespace cargen::palette {

inline constexpr glm::vec3 kPaintWhite{1.0f, 1.0f, 1.0f};
inline constexpr glm::vec3 kPaintShade{0.82f, 0.82f, 0.82f};  // painted, a shade darker (sills, panels)
inline constexpr glm::vec3 kGlass{0.16f, 0.22f, 0.3f};
inline constexpr glm::vec3 kTyre{0.1f, 0.1f, 0.11f};
inline constexpr glm::vec3 kRubber{0.2f, 0.2f, 0.21f};
inline constexpr glm::vec3 kDarkGrey{0.3f, 0.3f, 0.32f};
inline constexpr glm::vec3 kSteel{0.62f, 0.64f, 0.66f};
inline constexpr glm::vec3 kChrome{0.85f, 0.86f, 0.88f};
inline constexpr glm::vec3 kHeadlight{1.0f, 0.96f, 0.78f};
inline constexpr glm::vec3 kAmber{1.0f, 0.6f, 0.1f};
inline constexpr glm::vec3 kBrass{0.78f, 0.6f, 0.25f};
inline constexpr glm::vec3 kIron{0.22f, 0.2f, 0.19f};
inline constexpr glm::vec3 kWood{0.45f, 0.28f, 0.15f};
inline constexpr glm::vec3 kCream{0.95f, 0.92f, 0.82f};
inline constexpr glm::vec3 kGlow{0.35f, 0.95f, 1.0f};
inline constexpr glm::vec3 kBrakeRed{1.0f, 0.12f, 0.1f};
inline constexpr glm::vec3 kSeat{0.15f, 0.12f, 0.1f};

}  // namespace cargen::palette
