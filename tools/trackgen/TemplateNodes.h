// Builders for template-file nodes (engine/core/TemplateFile.h) and the component entries the
// track assets use. The component type and property names live here only, so a renamed engine
// component means one change and a regeneration.
#pragma once

#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

namespace trackgen {

using Json = nlohmann::ordered_json;

Json node(const std::string& name);
Json& setPosition(Json& n, const glm::vec3& p);
// A yaw (degrees, from +z toward +x) as the node's Euler rotation.
Json& setYaw(Json& n, float yaw_deg);
Json& addChild(Json& n, Json child);
Json& addComponent(Json& n, Json component);

Json meshRenderer(const std::string& meshPath, const glm::vec4& colour);
Json meshCollider(const std::string& meshPath);
Json boxTrigger(const glm::vec3& size, const glm::vec3& centre);
// The scene builder numbers the sensors from their names as well; the index here only helps tools.
Json checkpointSensor(int index);
Json water();
Json itemBox(const std::string& type);
Json tutorialCheckpoint(const std::string& type);

float yawOf(const glm::vec3& forward);
Json vec3Json(const glm::vec3& v, int decimals = 3);

}  // namespace trackgen
