// Paths from a template file to other objects of the same tree ("Viewport/Content"), kept by a
// widget until the whole tree exists and resolved when it is created, relative to its object.
#pragma once

#include <string>

namespace engine {

class SceneObject;
class RectTransform;

// The object at `path` below `from` ("" or "." is `from` itself); null when there is none.
SceneObject* resolveTemplatePath(SceneObject& from, const std::string& path);

// The rectangle of the object a widget's template property names: null for an empty path (the
// property is not set), a ResourceError naming the widget when the path leads to no rectangle.
RectTransform* rectAtTemplatePath(SceneObject& from, const std::string& path);

}  // namespace engine
