// The tutorial's screens on the object "TutorialController" of the tutorial track scene: the
// intro (name page and welcome), the help page with its six explanations, the game screen with
// the page's short text and the skip and exit buttons, the line between the screen's halves and
// the skip question, in the front end's one style.
#pragma once

namespace engine {
class Scene;
class SceneObject;
}  // namespace engine

class TutorialScene {
public:
    // `elements` is the track's instantiated tutorial content (its child "Items" holds the boxes).
    static void Build(engine::Scene& scene, engine::SceneObject* elements);
};
