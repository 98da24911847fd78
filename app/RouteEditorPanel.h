// The developer panels' "Route editor" window over a route editor scene: the editor's fields, the
// markers of each option, and the picked marker's position, flags, alternative and "drop to
// floor". A marker is picked by clicking it in the list or in the view and dragged in the view on
// the horizontal plane at its height. Nothing shows without a CheckpointEditor in the scene.
#pragma once

#include <map>
#include <string>

#include "engine/core/ObjectRef.h"

namespace engine {
class Engine;
}

class RouteEditorPanel {
public:
    explicit RouteEditorPanel(engine::Engine& engine) : engine_(engine) {}
    // ImGui calls; run inside the developer panels' frame.
    void draw();

private:
    void pickAndDragInView();

    engine::Engine& engine_;
    engine::ObjectRef picked_;
    bool dragging_ = false;
    std::map<std::string, std::string> edits_;
    std::string lastError_;
};
