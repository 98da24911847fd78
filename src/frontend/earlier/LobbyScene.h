// The earlier lobby's scene "Lobby": a line of three views (car, track, start) under one
// LobbyController, each view with its handler.
#pragma once

namespace engine {
class Scene;
}

void buildLobbyScene(engine::Scene& scene);
