// The rendering service: at the end of every frame it gathers the scene through the main camera
// into a RenderFrame (the same for every backend, so headless runs exercise it too), hands it to
// the backend, then ages the debug overlays. Backends: GlRenderer (a window) and NullRenderer.
#pragma once

#include <optional>

#include "engine/core/EngineSystem.h"
#include "engine/render/Image.h"
#include "engine/render/RenderFrame.h"

namespace engine {

class Renderer : public EngineSystem {
public:
    Renderer();
    // After the game's components, before sound.
    int systemOrder() const override { return 100; }
    void onFrameEnd(Engine& engine) override;

    virtual bool hasWindow() const = 0;
    virtual glm::ivec2 screenSize() const = 0;

    // Frames per second the loop aims for (30, 60 or 120 by the graphics setting; 0 or less: as fast as it can).
    void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    int targetFrameRate() const { return targetFrameRate_; }
    virtual void setVSync(bool on) { vSync_ = on; }
    bool vSync() const { return vSync_; }

    // Asks for a copy of the next frame drawn; takeCapture() then hands it over once.
    // A backend without pictures (NullRenderer) never produces one.
    void requestCapture() { captureRequested_ = true; }
    std::optional<Image> takeCapture();

    const RenderFrame& lastFrame() const { return frame_; }
    int64_t framesDrawn() const { return framesDrawn_; }

    // Gathers the frame without drawing it (tests and tools).
    void gather(Engine& engine, RenderFrame& frame) const;
    // Whether every frame is gathered and drawn (on by default). A headless run that nobody looks at
    // switches it off: the frame would be thrown away, and gathering it costs a tenth of a race.
    void setDrawsFrames(bool on) { drawsFrames_ = on; }

protected:
    virtual void draw(const RenderFrame& frame) = 0;
    // Called right after draw when a capture is wanted; return nullopt when there is nothing to read.
    virtual std::optional<Image> capture() { return std::nullopt; }
    // After the frame is shown: keep the frame rate, swap buffers.
    virtual void present(Engine& /*engine*/) {}

private:
    RenderFrame frame_;
    int targetFrameRate_ = 60;
    bool vSync_ = true;
    bool captureRequested_ = false;
    std::optional<Image> captured_;
    int64_t framesDrawn_ = 0;
    bool drawsFrames_ = true;
};

}  // namespace engine
