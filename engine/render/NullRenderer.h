// The headless renderer: gathers every frame like the GL one and draws nothing.
#pragma once

#include "engine/render/Renderer.h"

namespace engine {

class NullRenderer : public Renderer {
public:
    explicit NullRenderer(glm::ivec2 screenSize = {1280, 720}) : screenSize_(screenSize) {}

    bool hasWindow() const override { return false; }
    glm::ivec2 screenSize() const override { return screenSize_; }
    void setScreenSize(glm::ivec2 size) { screenSize_ = size; }

protected:
    void draw(const RenderFrame&) override {}

private:
    glm::ivec2 screenSize_;
};

}  // namespace engine
