// The game's window: an SDL2 window in landscape with an OpenGL 3.3 core context (functions
// loaded through libepoxy). Creating it fails with WindowError when there is no display.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>

#include <glm/glm.hpp>

#include "engine/render/Image.h"

struct SDL_Window;

namespace engine {

class WindowError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct WindowSettings {
    std::string title = "tiltrally";
    int width = 1280;  // pixels; landscape
    int height = 720;
    bool fullscreen = false;  // desktop-sized borderless fullscreen
    bool resizable = true;
    bool vSync = true;
    std::optional<Image> icon;  // shown by the desktop for the window; none keeps the system's
};

class SdlWindow {
public:
    explicit SdlWindow(const WindowSettings& settings);
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;
    ~SdlWindow();

    SDL_Window* handle() const { return window_; }
    void* glContext() const { return context_; }
    // Pixels of the GL framebuffer; differs from the window size on high-density screens.
    glm::ivec2 drawableSize() const;
    glm::ivec2 windowSize() const;
    void swap();
    // Returns false when the driver refuses (the frame pacer then keeps time alone).
    bool setVSync(bool on);
    bool vSync() const { return vSync_; }
    void setFullscreen(bool on);
    // A new window size in screen pixels (scripted checks of layouts); the resize event follows.
    void setSize(int width, int height);
    // "OpenGL 4.5 (Core Profile) Mesa 22.3.6 / llvmpipe ..." for logs and benchmarks.
    std::string glDescription() const;

private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool vSync_ = false;
};

}  // namespace engine
