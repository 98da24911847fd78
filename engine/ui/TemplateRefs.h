// Paths from a template file to other objects of the same tree ("Viewport/Content"), kept by a
// widget until the whole tree exists and resolved when it is created, relative to its object.
#pragma once

#include <string>

namespace engine {

class SceneObject;

// The object at `path` below `from` ("" or "." is `from` itself); null when there is none.
SceneObject* resolveTemplatePath(SceneObject& from, const std::string& path);

}  // namespace engine
