// Resolving template paths.
#include "engine/ui/TemplateRefs.h"

#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// Turns the path strings of a template into objects or rectangles, looked up from the widget's own
// object; the rectangle lookup builds on the object lookup and adds the error.
SceneObject* resolveTemplatePath(SceneObject& from, const std::string& path) {
    if (path.empty() || path == ".") return &from;
    return from.findChild(path);
}

RectTransform* rectAtTemplatePath(SceneObject& from, const std::string& path) {
    // Tested first, because `resolveTemplatePath` would take an empty path as the widget itself
    // and return its own rectangle.
    if (path.empty()) return nullptr;
    SceneObject* o = resolveTemplatePath(from, path);
    RectTransform* r = o ? o->getComponent<RectTransform>() : nullptr;
    if (!r) throw ResourceError(from.name() + ": no rectangle at \"" + path + "\"");
    return r;
}

}  // namespace engine
