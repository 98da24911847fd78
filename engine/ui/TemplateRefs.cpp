// Resolving template paths.
#include "engine/ui/TemplateRefs.h"

#include "engine/core/SceneObject.h"

namespace engine {

SceneObject* resolveTemplatePath(SceneObject& from, const std::string& path) {
    if (path.empty() || path == ".") return &from;
    return from.findChild(path);
}

}  // namespace engine
