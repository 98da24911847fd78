// Template files: JSON object trees that generated content (track elements, sensors, grids, item
// boxes, water) is made of. One node:
//   { "name": "Checkpoint_3", "tag": "Checkpoint", "layer": "Default", "active": true,
//     "position": [x, y, z], "rotation": [x, y, z, w] | "euler": [x, y, z] (degrees, Z-X-Y), "scale": [x, y, z],
//     "components": [ { "type": "BoxCollider", "size": [4, 3, 1], "isTrigger": true } ],
//     "children": [ ...nodes... ],
//     "template": "Items/ItemBox" }   // optional: the node is an instance of another template
// Unknown keys, component types and properties are errors naming the file and the name.
#pragma once

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

class SceneObject;

class TemplateFile {
public:
    // Builds the tree of the template file under the parent (or at the root of the active scene).
    static SceneObject& instantiate(const std::string& resourcePath, const std::filesystem::path& file,
                                    SceneObject* parent);
    // Builds one node (and its children) described by JSON; `context` names the source in errors.
    static SceneObject& build(const nlohmann::ordered_json& node, const std::string& context, SceneObject* parent);
    static void clearCache();
};

}  // namespace engine
