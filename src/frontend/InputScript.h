// Scripted play for tests and checks (`--input-script FILE`): one command per line, driving the
// game through the same input path as a player, in a window or headless. Runs from the first
// frame; the window keeps drawing and pumping its events meanwhile. A failed step prints
// "input script line N: ..." and ends the run with 3; the end of the script or `quit` ends it with 0.
//
//   wait S                      seconds of game-clock time (unscaled)
//   expect T [S=20]             until an element named T ("A/B": B under A) or a text reading T is shown
//   expect-gone T [S=20]        until it is not
//   expect-scene NAME [S=20]    until the scene is loaded
//   tap T [FX FY]               expect T, then a finger down and up at that fraction of it (0.5 0.5)
//   hold T S                    expect T, then a finger held on it for S seconds
//   tap-at X Y / hold-at X Y S  the same at a pixel (from the top-left, as in a screenshot)
//   touch-down ID X Y / touch-up ID
//   type TEXT, key K, tilt G (g to the right), autopilot on|off
//   key-down K / key-up K       K held from the one to the other
//   screenshot FILE (headless: said and skipped), resize W H, quit
// Arguments may be "quoted" (with \n and \" inside); '#' starts a comment outside quotes.
// The script's fingers are numbered from 100, apart from the player's mouse (0) and the autopilot's.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/EngineSystem.h"

namespace engine {
class Engine;
class InputSource;
class InputState;
class Renderer;
class UiSystem;
}  // namespace engine

class InputScript : public engine::EngineSystem {
public:
    struct Command {
        int line = 0;
        std::string name;
        std::vector<std::string> args;
    };

    // Reads and checks the whole file first; nullopt with `error` set (the line and what is wrong)
    // when it cannot be read or a line is not a known command with the right arguments.
    static std::optional<std::vector<Command>> parse(const std::string& text, std::string& error);
    static std::optional<std::vector<Command>> load(const std::filesystem::path& file, std::string& error);

    struct Hooks {
        engine::UiSystem* ui = nullptr;
        engine::Renderer* renderer = nullptr;        // screenshots (none headless)
        std::function<void(int, int)> resize;        // the window's new size in pixels
        std::unique_ptr<engine::InputSource> autopilot;  // polled while the autopilot is on
        bool autopilotOn = false;
    };

    InputScript(std::vector<Command> commands, Hooks hooks);
    ~InputScript() override;

    // After the input service polls (-100), before the interface reads it (-90).
    int systemOrder() const override { return -95; }
    void onFrameBegin(engine::Engine& engine) override;

    // Set once the script has ended: 0 finished or quit, 3 a failed step.
    std::optional<int> exitCode() const { return exitCode_; }

private:
    enum class Step { Done, Wait };
    Step run(engine::Engine& engine, const Command& c, engine::InputState& state);
    bool shown(engine::Engine& engine, const std::string& nameOrText);
    void fail(engine::Engine& engine, const Command& c, const std::string& message);
    glm::vec2 fromTopLeft(engine::Engine& engine, float x, float y);

    std::vector<Command> commands_;
    Hooks hooks_;
    size_t next_ = 0;
    double stepStart_ = -1.0;   // unscaled seconds when the current waiting step began
    std::optional<int> exitCode_;
    std::optional<float> tilt_;
    std::optional<std::string> pendingShot_;
    struct Release {
        double at;
        int finger;
        glm::vec2 position;
    };
    std::vector<Release> releases_;
    std::vector<int> keysToRelease_;
    int nextFinger_ = 100;
};
