// The developer panels' inspector: the loaded scenes' objects as a tree; the picked object's
// active switch, position and components, with each component's editor fields editable.
#pragma once

#include <map>
#include <string>

#include "engine/core/ObjectRef.h"

namespace engine {

class Engine;
class SceneObject;

class ObjectInspector {
public:
    explicit ObjectInspector(Engine& engine) : engine_(engine) {}
    // ImGui calls; run inside the developer panels' frame.
    void draw();

private:
    void drawTree(SceneObject& object);
    void drawSelected(SceneObject& object);

    Engine& engine_;
    ObjectRef selected_;
    std::map<std::string, std::string> edits_;  // "<component>/<field>" -> text being typed
    std::string lastError_;
};

}  // namespace engine
