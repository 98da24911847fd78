// The earlier prototype's other two scenes: "UI-Alpha", the earlier interface (a start screen with
// the way to the master menu and to the demo track), and "Versus_Demo_Alpha", the demo track with
// one car and the earlier race interface, whose Back button returns to "UI-Alpha".
#pragma once

namespace engine {
class Scene;
}

void buildAlphaInterfaceScene(engine::Scene& scene);
void buildVersusDemoScene(engine::Scene& scene);
