/*
 * Turns script text into checked commands and plays them into the engine's input state frame by
 * frame. load feeds parse, which rejects the whole script at its first bad line, so run can index
 * required arguments directly. onFrameBegin first settles what earlier steps left behind (a
 * picture, pressed keys, held fingers), then runs commands until one has to wait. A waiting
 * command is run again each frame, with its time measured from stepStart_. Once exitCode_ is set,
 * no further command starts.
 */
#include "frontend/InputScript.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/input/InputSource.h"
#include "engine/input/Key.h"
#include "engine/render/Renderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "frontend/UiPress.h"

namespace {

constexpr double kDefaultTimeout_s = 20.0;

// Splits a line into words; "quoted" words may hold spaces, \n and \". '#' outside quotes ends the line.
bool splitLine(const std::string& line, std::vector<std::string>& words, std::string& error) {
    words.clear();
    size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        // Tested only where a word starts, so a#1 stays one word while "a #1" ends after a.
        if (c == '#') break;
        std::string word;
        if (c == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                const char d = line[i++];
                if (d == '"') {
                    closed = true;
                    break;
                }
                if (d == '\\' && i < line.size()) {
                    const char e = line[i++];
                    // Only n is translated; any other escaped character stands for itself, which
                    // covers both \" and \\.
                    word += e == 'n' ? '\n' : e;
                } else {
                    word += d;
                }
            }
            if (!closed) {
                error = "unclosed quote";
                return false;
            }
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') word += line[i++];
        }
        words.push_back(word);
    }
    return true;
}

// The whole word must be consumed: "1.5" passes, while "1.5s" and an empty word fail.
bool number(const std::string& s, double& out) {
    const char* end = s.data() + s.size();
    auto r = std::from_chars(s.data(), end, out);
    return r.ec == std::errc() && r.ptr == end;
}

// The fallback serves optional arguments that were left out. from_chars leaves its output alone
// when nothing can be parsed, so v keeps the fallback then too.
double arg(const InputScript::Command& c, size_t i, double fallback) {
    double v = fallback;
    if (i < c.args.size()) number(c.args[i], v);
    return v;
}

// Argument counts (minimum, maximum) and which arguments are numbers.
struct Shape {
    size_t min, max;
    std::vector<size_t> numeric;
};

// Each row reads minimum, maximum, numeric positions counted from 0 after the command name. For
// tap, {1, 3, {1, 2}} means a target and up to two more arguments, both numbers. A new command
// needs a row here and a branch in run.
const std::map<std::string, Shape>& shapes() {
    static const std::map<std::string, Shape> table = {
        {"wait", {1, 1, {0}}},          {"expect", {1, 2, {1}}},       {"expect-gone", {1, 2, {1}}},
        {"expect-scene", {1, 2, {1}}},  {"tap", {1, 3, {1, 2}}},       {"hold", {2, 2, {1}}},
        {"tap-at", {2, 2, {0, 1}}},     {"hold-at", {3, 3, {0, 1, 2}}}, {"touch-down", {3, 3, {0, 1, 2}}},
        {"touch-up", {1, 1, {0}}},      {"type", {1, 1, {}}},          {"key", {1, 1, {}}},
        {"tilt", {1, 1, {0}}},          {"autopilot", {1, 1, {}}},     {"screenshot", {1, 1, {}}},
        {"resize", {2, 2, {0, 1}}},     {"quit", {0, 0, {}}},          {"key-down", {1, 1, {}}},
        {"key-up", {1, 1, {}}},
    };
    return table;
}

}  // namespace

// Line numbers count blank and comment lines too, so they match the file. A text without commands
// gives an empty list, which is valid and ends the run with 0 on the first frame that has an input
// service.
std::optional<std::vector<InputScript::Command>> InputScript::parse(const std::string& text, std::string& error) {
    std::vector<Command> commands;
    std::istringstream in(text);
    std::string line;
    int number_ = 0;
    while (std::getline(in, line)) {
        ++number_;
        std::vector<std::string> words;
        std::string why;
        if (!splitLine(line, words, why)) {
            error = "line " + std::to_string(number_) + ": " + why;
            return std::nullopt;
        }
        if (words.empty()) continue;
        Command c{number_, words[0], {words.begin() + 1, words.end()}};
        const auto shape = shapes().find(c.name);
        if (shape == shapes().end()) {
            error = "line " + std::to_string(number_) + ": unknown command \"" + c.name + "\"";
            return std::nullopt;
        }
        if (c.args.size() < shape->second.min || c.args.size() > shape->second.max) {
            error = "line " + std::to_string(number_) + ": " + c.name + " takes " + std::to_string(shape->second.min) +
                    (shape->second.max != shape->second.min ? " to " + std::to_string(shape->second.max) : "") +
                    " arguments";
            return std::nullopt;
        }
        for (size_t i : shape->second.numeric) {
            double v;
            // Numeric positions beyond the given arguments are skipped, because optional numbers
            // may be absent.
            if (i < c.args.size() && !number(c.args[i], v)) {
                error = "line " + std::to_string(number_) + ": " + c.name + ": \"" + c.args[i] + "\" is not a number";
                return std::nullopt;
            }
        }
        // run dereferences the result of keyFromName without a test and relies on this check.
        if ((c.name == "key" || c.name == "key-down" || c.name == "key-up") && !engine::keyFromName(c.args[0])) {
            error = "line " + std::to_string(number_) + ": unknown key \"" + c.args[0] + "\"";
            return std::nullopt;
        }
        if (c.name == "autopilot" && c.args[0] != "on" && c.args[0] != "off") {
            error = "line " + std::to_string(number_) + ": autopilot takes on or off";
            return std::nullopt;
        }
        commands.push_back(std::move(c));
    }
    return commands;
}

// Binary mode keeps line ends as stored; splitLine treats \r as a blank, so files with \r\n parse
// the same.
std::optional<std::vector<InputScript::Command>> InputScript::load(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read " + file.string();
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    return parse(text.str(), error);
}

InputScript::InputScript(std::vector<Command> commands, Hooks hooks)
    : commands_(std::move(commands)), hooks_(std::move(hooks)) {}

// Defined here because deleting the autopilot needs the complete InputSource type, which the
// header only declares.
InputScript::~InputScript() = default;

// Callers return Step::Done after this. onFrameBegin then sees exitCode_ and stops before
// advancing, so the normal end of the script cannot replace the 3 with a 0.
void InputScript::fail(engine::Engine& engine, const Command& c, const std::string& message) {
    std::fprintf(stderr, "input script line %d: %s\n", c.line, message.c_str());
    std::fflush(stderr);
    exitCode_ = 3;
    engine.requestQuit();
}

// Flips y, since script pixels count from the top and touch positions from the bottom: on a screen
// 720 high, y = 100 becomes 620. Without an interface a 1280x720 screen is assumed.
glm::vec2 InputScript::fromTopLeft(engine::Engine& engine, float x, float y) {
    const glm::ivec2 screen = hooks_.ui ? hooks_.ui->screenSize(engine) : glm::ivec2(1280, 720);
    return {x, static_cast<float>(screen.y) - y};
}

bool InputScript::shown(engine::Engine& engine, const std::string& nameOrText) {
    if (hooks_.ui && UiPress::findShown(engine, *hooks_.ui, nameOrText)) return true;
    // Objects of the 3D scene (signs, cars) count when they are switched on.
    engine::SceneObject* object = engine.find(nameOrText);
    // An object with a RectTransform belongs to the interface, where only findShown decides;
    // merely existing under that name does not make it shown.
    return object && !object->getComponent<engine::RectTransform>();
}

void InputScript::onFrameBegin(engine::Engine& engine) {
    auto* input = engine.findSystem<engine::Input>();
    if (!input) return;
    engine::InputState& state = input->state();
    if (hooks_.autopilotOn && hooks_.autopilot) hooks_.autopilot->poll(engine, state);
    // Written again each frame and after the autopilot's poll, so the script's tilt wins over a
    // value the autopilot set. It lasts until the next tilt command.
    if (tilt_) state.setAccelerationX(*tilt_);
    if (pendingShot_ && hooks_.renderer) {
        if (auto picture = hooks_.renderer->takeCapture()) {
            picture->writePng(*pendingShot_);
            std::printf("input script: wrote %s (%dx%d)\n", pendingShot_->c_str(), picture->width, picture->height);
            std::fflush(stdout);
            pendingShot_.reset();
        }
    }
    // Keys pressed by a key command in an earlier frame go up here, before new commands run, so
    // the press lasts until the next frame.
    for (int key : keysToRelease_) state.releaseKey(static_cast<engine::Key>(key));
    keysToRelease_.clear();
    const double now = engine.time().unscaledTime;
    for (auto it = releases_.begin(); it != releases_.end();) {
        if (it->at <= now) {
            state.touchUp(it->finger, it->position);
            it = releases_.erase(it);
        } else {
            ++it;
        }
    }
    // Placed after the releases, so fingers and keys that are due still go up when the script has
    // already ended.
    if (exitCode_) return;
    // The script goes on once its picture is written, so the picture shows the moment it was asked for.
    if (pendingShot_) return;
    // Commands that finish at once share a frame: two taps on visible buttons both happen in this
    // pass.
    while (next_ < commands_.size()) {
        const Command& c = commands_[next_];
        // A negative value marks a command that has not begun. With wait 2 first run at 10.0, the
        // start stays 10.0 over the retries and the step ends on the first frame at 12.0 or later.
        if (stepStart_ < 0.0) stepStart_ = now;
        if (run(engine, c, state) == Step::Wait) return;
        if (exitCode_) return;
        ++next_;
        stepStart_ = -1.0;
        if (pendingShot_) return;  // the next steps wait for the picture of this frame
    }
    // Fingers still held by hold or hold-at delay the end, so a script whose last line is a hold
    // of 3 seconds runs it in full.
    if (!pendingShot_ && releases_.empty()) {
        exitCode_ = 0;
        engine.requestQuit();
    }
}

InputScript::Step InputScript::run(engine::Engine& engine, const Command& c, engine::InputState& state) {
    const double elapsed = engine.time().unscaledTime - stepStart_;
    // The conditional yields a temporary string whose life the reference extends, so a0 is valid
    // throughout, and empty for commands without arguments.
    const std::string& a0 = c.args.empty() ? std::string() : c.args[0];
    if (c.name == "wait") return elapsed >= arg(c, 0, 0.0) ? Step::Done : Step::Wait;
    if (c.name == "expect" || c.name == "expect-gone" || c.name == "expect-scene") {
        bool ok;
        if (c.name == "expect-scene")
            ok = engine.scenes().isLoaded(a0);
        else
            ok = shown(engine, a0) == (c.name == "expect");
        // Success is tested before the timeout, so a condition met on the very frame the time runs
        // out still passes.
        if (ok) return Step::Done;
        const double timeout = arg(c, 1, kDefaultTimeout_s);
        if (elapsed >= timeout) {
            fail(engine, c,
                 c.name == "expect-scene" ? "the scene \"" + a0 + "\" was not loaded within " + c.args.back() + " s"
                 : c.name == "expect"     ? "\"" + a0 + "\" was not shown"
                                          : "\"" + a0 + "\" was still shown");
            return Step::Done;
        }
        return Step::Wait;
    }
    if (c.name == "tap" || c.name == "hold") {
        // The target is searched again on each retry, and the finger goes down on the frame it
        // first appears. The wait has the fixed default limit; the numbers after the name are not
        // timeouts here.
        engine::RectTransform* rect = hooks_.ui ? UiPress::findShown(engine, *hooks_.ui, a0) : nullptr;
        if (!rect) {
            if (elapsed >= kDefaultTimeout_s) fail(engine, c, "\"" + a0 + "\" was not shown");
            return elapsed >= kDefaultTimeout_s ? Step::Done : Step::Wait;
        }
        const glm::vec2 fraction = c.name == "tap" && c.args.size() == 3
                                       ? glm::vec2(static_cast<float>(arg(c, 1, 0.5)), static_cast<float>(arg(c, 2, 0.5)))
                                       : glm::vec2(0.5f);
        const glm::vec2 p = UiPress::pointOf(*rect, fraction);
        // A fresh number per touch lets holds overlap. hold is done as soon as the finger is down,
        // so following commands run while onFrameBegin lifts it later.
        const int finger = nextFinger_++;
        state.touchDown(finger, p);
        if (c.name == "tap")
            state.touchUp(finger, p);
        else
            releases_.push_back({engine.time().unscaledTime + arg(c, 1, 0.0), finger, p});
        return Step::Done;
    }
    if (c.name == "tap-at" || c.name == "hold-at") {
        const glm::vec2 p = fromTopLeft(engine, static_cast<float>(arg(c, 0, 0)), static_cast<float>(arg(c, 1, 0)));
        const int finger = nextFinger_++;
        state.touchDown(finger, p);
        if (c.name == "tap-at")
            state.touchUp(finger, p);
        else
            releases_.push_back({engine.time().unscaledTime + arg(c, 2, 0.0), finger, p});
        return Step::Done;
    }
    if (c.name == "touch-down") {
        // The script's own ID is shifted by 100, so touch-down 2 and touch-up 2 both address
        // finger 102.
        state.touchDown(100 + static_cast<int>(arg(c, 0, 0)),
                        fromTopLeft(engine, static_cast<float>(arg(c, 1, 0)), static_cast<float>(arg(c, 2, 0))));
        return Step::Done;
    }
    if (c.name == "touch-up") {
        const int finger = 100 + static_cast<int>(arg(c, 0, 0));
        // The finger is lifted where it currently is; the origin stands in when no such touch
        // exists.
        const engine::Touch* touch = state.findTouch(finger);
        state.touchUp(finger, touch ? touch->position : glm::vec2(0.0f));
        return Step::Done;
    }
    if (c.name == "type") {
        state.typeText(a0);
        return Step::Done;
    }
    if (c.name == "key") {
        const engine::Key key = *engine::keyFromName(a0);
        state.pressKey(key);
        keysToRelease_.push_back(static_cast<int>(key));
        return Step::Done;
    }
    // A key held from key-down until key-up (W held to drive a test car).
    if (c.name == "key-down") {
        state.pressKey(*engine::keyFromName(a0));
        return Step::Done;
    }
    if (c.name == "key-up") {
        state.releaseKey(*engine::keyFromName(a0));
        return Step::Done;
    }
    if (c.name == "tilt") {
        tilt_ = static_cast<float>(arg(c, 0, 0.0));
        // Applied here as well because this frame's regular write in onFrameBegin has already
        // passed.
        state.setAccelerationX(*tilt_);
        return Step::Done;
    }
    if (c.name == "autopilot") {
        hooks_.autopilotOn = a0 == "on";
        // Switching the autopilot off is accepted without one; only on needs it. Polling starts
        // with the next frame, as this frame's poll came before the commands.
        if (hooks_.autopilotOn && !hooks_.autopilot) fail(engine, c, "this run has no autopilot");
        return Step::Done;
    }
    if (c.name == "screenshot") {
        // One script serves the window and the headless run: without a window there is no picture
        // to take, which is said and is no failure.
        if (!hooks_.renderer || !hooks_.renderer->hasWindow()) {
            std::printf("input script line %d: no window, %s not taken\n", c.line, a0.c_str());
            return Step::Done;
        }
        // The picture of this frame is written at the start of the next one.
        hooks_.renderer->requestCapture();
        // Setting the name makes onFrameBegin hold back the next commands until takeCapture
        // delivers the picture.
        pendingShot_ = a0;
        return Step::Done;
    }
    if (c.name == "resize") {
        const int w = static_cast<int>(arg(c, 0, 1280)), h = static_cast<int>(arg(c, 1, 720));
        // The limits themselves are allowed: 320x240 passes and 319x240 fails. Fractions were cut
        // off by the casts above.
        if (w < 320 || h < 240 || w > 8192 || h > 8192) {
            fail(engine, c, "resize: " + std::to_string(w) + "x" + std::to_string(h) + " is not a usable window");
            return Step::Done;
        }
        // Without a resize hook the step still counts as done.
        if (hooks_.resize) hooks_.resize(w, h);
        return Step::Done;
    }
    if (c.name == "quit") {
        // Ends at once, unlike reaching the end of the script, which waits for held fingers.
        exitCode_ = 0;
        engine.requestQuit();
        return Step::Done;
    }
    fail(engine, c, "unknown command \"" + c.name + "\"");
    return Step::Done;
}
