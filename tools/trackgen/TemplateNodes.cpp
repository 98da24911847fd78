/*
 * Assembles template nodes as ordered JSON: a caller starts with a named node, then places it and
 * hangs components and children on it. The setters and adders change the node they are given and
 * return that same object, so calls can be chained. Vectors and colours are rounded to a fixed
 * number of decimals as they are written.
 */
#include "trackgen/TemplateNodes.h"

#include <cmath>

#include "trackgen/NumberFormat.h"

namespace trackgen {

Json vec3Json(const glm::vec3& v, int decimals) {
    return Json::array({rounded(v.x, decimals), rounded(v.y, decimals), rounded(v.z, decimals)});
}

Json node(const std::string& name) {
    Json n;
    n["name"] = name;
    return n;
}

Json& setPosition(Json& n, const glm::vec3& p) {
    n["position"] = vec3Json(p);
    return n;
}

Json& setYaw(Json& n, float yaw_deg) {
    n["euler"] = Json::array({0.0, rounded(yaw_deg, 3), 0.0});
    return n;
}

Json& addChild(Json& n, Json child) {
    // On a node that has no children yet, push_back turns the new null entry into an array first;
    // addComponent relies on the same rule.
    n["children"].push_back(std::move(child));
    return n;
}

Json& addComponent(Json& n, Json component) {
    n["components"].push_back(std::move(component));
    return n;
}

Json meshRenderer(const std::string& meshPath, const glm::vec4& colour) {
    return {{"type", "MeshRenderer"},
            {"mesh", meshPath},
            {"colour", Json::array({rounded(colour.x, 3), rounded(colour.y, 3), rounded(colour.z, 3), rounded(colour.w, 3)})}};
}

Json meshCollider(const std::string& meshPath) { return {{"type", "MeshCollider"}, {"mesh", meshPath}}; }

Json boxTrigger(const glm::vec3& size, const glm::vec3& centre) {
    return {{"type", "BoxCollider"}, {"size", vec3Json(size)}, {"center", vec3Json(centre)}, {"isTrigger", true}};
}

Json checkpointSensor(int index) { return {{"type", "CheckpointSensor"}, {"index", index}}; }
Json water() { return {{"type", "Water"}}; }
Json itemBox(const std::string& type) { return {{"type", "Item"}, {"Type", type}}; }
Json tutorialCheckpoint(const std::string& type) { return {{"type", "TutorialCheckpoint"}, {"Type", type}}; }

// The result lies between 0 and 360: (1, 0, 0) gives 90, and (-1, 0, 0) gives -90, which becomes
// 270. The vector's height plays no part.
float yawOf(const glm::vec3& forward) {
    float yaw = glm::degrees(std::atan2(forward.x, forward.z));
    if (yaw < 0.0f) yaw += 360.0f;
    return yaw;
}

}  // namespace trackgen
