// SDL2 window and GL context set-up.
#include "engine/render/gl/SdlWindow.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <string>

#include "engine/core/Log.h"

namespace engine {
namespace {

// SDL's video stays up for the rest of the process once it started: reopening it for every
// window costs a display connection each time, and unloading the GL driver on every close
// would leave its allocations unattributable for the leak checker of the sanitizer builds.
void startVideo() {
    static bool started = false;
    if (started) return;
    // Our own event loop reads the keyboard; SDL must not turn Ctrl-C into a quit we never see.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Only the window systems the environment names: otherwise a display that does not answer
    // ends in SDL's invisible off-screen driver, a "window" nobody sees that never closes.
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    const bool driverChosen = chosen && *chosen;
    if (!driverChosen) {
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        const char* x11 = std::getenv("DISPLAY");
        std::string drivers;
        if (wayland && *wayland) drivers = "wayland";
        if (x11 && *x11) drivers += drivers.empty() ? "x11" : ",x11";
        if (drivers.empty()) throw WindowError("cannot open a display: neither DISPLAY nor WAYLAND_DISPLAY is set");
        SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        const char* display = std::getenv("DISPLAY");
        throw WindowError(std::string("cannot open the display") + (display && *display ? std::string(" ") + display : "") +
                          ": " + SDL_GetError());
    }
    SDL_InitSubSystem(SDL_INIT_SENSOR);  // optional: phones and convertibles have an accelerometer
    started = true;
}

}  // namespace

SdlWindow::SdlWindow(const WindowSettings& settings) {
    startVideo();

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);  // interface masks
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               settings.width, settings.height, flags);
    if (!window_) {
        throw WindowError(std::string("cannot create a window: ") + SDL_GetError());
    }
    if (settings.icon && !settings.icon->empty()) {
        auto& picture = *settings.icon;
        // Bytes R, G, B, A in memory, whatever the machine's byte order.
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(picture.rgba.data()), picture.width,
                                                                  picture.height, 32, picture.width * 4,
                                                                  SDL_PIXELFORMAT_RGBA32);
        if (surface) {
            SDL_SetWindowIcon(window_, surface);
            SDL_FreeSurface(surface);
        }
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        std::string error = SDL_GetError();
        SDL_DestroyWindow(window_);
        throw WindowError("cannot create an OpenGL 3.3 core context: " + error);
    }
    SDL_GL_MakeCurrent(window_, context_);
    setVSync(settings.vSync);
    Log::info("window {}x{}: {}", settings.width, settings.height, glDescription());
}

SdlWindow::~SdlWindow() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
}

glm::ivec2 SdlWindow::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {w, h};
}

glm::ivec2 SdlWindow::windowSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {w, h};
}

void SdlWindow::swap() { SDL_GL_SwapWindow(window_); }

bool SdlWindow::setVSync(bool on) {
    const bool ok = SDL_GL_SetSwapInterval(on ? 1 : 0) == 0;
    vSync_ = on && ok;
    return ok;
}

void SdlWindow::setFullscreen(bool on) { SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0); }

void SdlWindow::setSize(int width, int height) { SDL_SetWindowSize(window_, width, height); }

std::string SdlWindow::glDescription() const {
    auto str = [](GLenum name) {
        const auto* s = reinterpret_cast<const char*>(glGetString(name));
        return std::string(s ? s : "?");
    };
    return "OpenGL " + str(GL_VERSION) + " / " + str(GL_RENDERER);
}

}  // namespace engine
