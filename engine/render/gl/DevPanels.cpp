/*
 * Joins Dear ImGui to the game's window, renderer and input through two callbacks. The constructor
 * creates the ImGui context and its backends, then registers draw() as the renderer's overlay and
 * observe() as the input's event observer. Both callbacks depend on visible_: while it is false,
 * nothing is drawn and only the F2 press is acted on. The window's GL context must exist before
 * construction.
 */
#include "engine/render/gl/DevPanels.h"

#include <SDL.h>
#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>

#include "engine/input/SdlInputSource.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/gl/SdlWindow.h"

// The stb font and rectangle packers ImGui's library calls are compiled once, in TrueTypeFont.cpp.

namespace engine {

DevPanels::DevPanels(SdlWindow& window, GlRenderer& renderer, SdlInputSource& input)
    : window_(window), renderer_(renderer), input_(input) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;  // no layout file written beside the game
    ImGui::StyleColorsDark();
    ImGui_ImplSDL2_InitForOpenGL(window_.handle(), window_.glContext());
    ImGui_ImplOpenGL3_Init("#version 330 core");
    renderer_.setOverlay([this] { draw(); });
    input_.setEventObserver([this](const void* e) { return observe(e); });
}

// The callbacks capture this, so they are withdrawn first. The backends go next, because they need
// the ImGui context that is destroyed last.
DevPanels::~DevPanels() {
    input_.setEventObserver({});
    renderer_.setOverlay({});
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

bool DevPanels::observe(const void* sdlEvent) {
    const auto& e = *static_cast<const SDL_Event*>(sdlEvent);
    // Tested before visible_, so F2 also works while the panels are hidden. Ignoring key repeats
    // makes a held key toggle once.
    if (e.type == SDL_KEYDOWN && e.key.keysym.scancode == SDL_SCANCODE_F2 && e.key.repeat == 0) {
        visible_ = !visible_;
        return true;
    }
    if (!visible_) return false;
    ImGui_ImplSDL2_ProcessEvent(&e);
    const ImGuiIO& io = ImGui::GetIO();
    const bool mouse = e.type == SDL_MOUSEMOTION || e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP ||
                       e.type == SDL_MOUSEWHEEL;
    const bool keys = e.type == SDL_KEYDOWN || e.type == SDL_KEYUP || e.type == SDL_TEXTINPUT;
    // What the panels take does not also drive the car; releases always reach the game.
    return (mouse && io.WantCaptureMouse && e.type != SDL_MOUSEBUTTONUP) ||
           (keys && io.WantCaptureKeyboard && e.type != SDL_KEYUP);
}

void DevPanels::draw() {
    if (!visible_) return;
    // The backends' new-frame calls supply display size, time and input, so they come before
    // ImGui::NewFrame.
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    if (content_) content_();
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace engine
