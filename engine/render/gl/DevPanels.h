// Developer panels drawn with Dear ImGui over the game's window (developer runs only): F2 shows
// and hides them. The panels' contents come from the caller; the game's own screens never use this.
#pragma once

#include <functional>

namespace engine {

class GlRenderer;
class SdlInputSource;
class SdlWindow;

class DevPanels {
public:
    DevPanels(SdlWindow& window, GlRenderer& renderer, SdlInputSource& input);
    ~DevPanels();
    DevPanels(const DevPanels&) = delete;
    DevPanels& operator=(const DevPanels&) = delete;

    // Called once per drawn frame while the panels show, between the panel frame's begin and end.
    void setContent(std::function<void()> content) { content_ = std::move(content); }
    bool visible() const { return visible_; }
    void setVisible(bool on) { visible_ = on; }

private:
    bool observe(const void* sdlEvent);
    void draw();

    SdlWindow& window_;
    GlRenderer& renderer_;
    SdlInputSource& input_;
    std::function<void()> content_;
    bool visible_ = false;
};

}  // namespace engine
