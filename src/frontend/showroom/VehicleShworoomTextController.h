// The name labels over the showroom cars: world-space canvases that turn with the orbiting
// camera (their yaw is share x 360 + 180 degrees) and sit at each car model's label height.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

class VehicleShworoomTextController : public engine::Component {
public:
    engine::ComponentRef<engine::RectTransform> canvasRectTransformMainPlayer, canvasRectTransformEnemy;
    engine::ObjectRef vehicleTextMainPlayerGo, vehicleTextEnemyGo;
    engine::ComponentRef<engine::Text> vehicleTextMainPlayer, vehicleTextEnemy;

    void SetVehicleText(const std::string& mainPlayerText, const std::string& enemyText);
    void ShowVehicleText();
    void HideVehicleText();
    void AdjustMainPlayerTextHeight(glm::vec3 position);
    void AdjustEnemyTextHeight(glm::vec3 position);
    void SetRotationShare(float share);
};
