// Scripted play: the file format (quotes, comments, argument checks) and a script walking the
// menu headless to Start through the same input path a player uses.
#include "core/SavingSystem.h"
#include "engine/input/Input.h"
#include "frontend/InputScript.h"
#include "unit/frontend/MenuFixture.h"

namespace menu_test {
namespace {

// Checks the script parser by itself, then plays parsed scripts frame by frame against a headless
// menu and against a bare engine. Parsing gives either a list of commands with their line numbers
// or an error text, and a valid list is moved into an InputScript that runs as an engine system.
// Frames are run until the script reports an exit code or a frame limit is reached. The input and
// the script must be taken out of the engine before they are destroyed.
TEST(InputScriptParse, ReadsQuotedArgumentsAndSkipsComments) {
    std::string error;
    const auto commands = InputScript::parse("# a comment\n\nexpect \"Main Menu\" 5  # wait for it\n"
                                             "type \"two\\nlines \\\"quoted\\\"\"\ntap-at 10 20\nquit\n",
                                             error);
    ASSERT_TRUE(commands) << error;
    ASSERT_EQ(commands->size(), 4u);
    EXPECT_EQ((*commands)[0].line, 3);
    EXPECT_EQ((*commands)[0].args, (std::vector<std::string>{"Main Menu", "5"}));
    // In the script itself the argument holds a backslash followed by n and backslashes before the
    // quotes. The parser turns these into a real line break and plain quote marks.
    EXPECT_EQ((*commands)[1].args[0], "two\nlines \"quoted\"");
    EXPECT_EQ((*commands)[2].name, "tap-at");
}

TEST(InputScriptParse, RefusesBadLinesNamingThem) {
    for (const auto& [text, message] : std::vector<std::pair<std::string, std::string>>{
             {"wait\n", "line 1: wait takes 1 arguments"},
             {"expect A\nfly away\n", "line 2: unknown command \"fly\""},
             {"tap-at ten 20\n", "line 1: tap-at: \"ten\" is not a number"},
             {"type \"open\n", "line 1: unclosed quote"},
             {"key Banana\n", "line 1: unknown key \"Banana\""},
             {"key-down Banana\n", "line 1: unknown key \"Banana\""},
             {"key-up\n", "line 1: key-up takes 1 arguments"},
             {"autopilot maybe\n", "line 1: autopilot takes on or off"}}) {
        std::string error;
        EXPECT_FALSE(InputScript::parse(text, error)) << text;
        EXPECT_EQ(error, message);
    }
}

class InputScriptMenuTest : public MenuFixture {
protected:
    InputScriptMenuTest() { engine().addSystem(input); }
    // This runs before the members are destroyed, so the engine is not left with systems that no
    // longer exist. The script is null when a test did not call play.
    ~InputScriptMenuTest() override {
        if (script) engine().removeSystem(*script);
        engine().removeSystem(input);
    }
    // Returns the script's exit code, or -1 if it has not finished within maxFrames, so a script
    // that hangs fails the test instead of blocking it.
    int play(const std::string& text, int maxFrames = 5000) {
        std::string error;
        auto commands = InputScript::parse(text, error);
        EXPECT_TRUE(commands) << error;
        InputScript::Hooks hooks;
        hooks.ui = &ui;
        script = std::make_unique<InputScript>(std::move(*commands), std::move(hooks));
        engine().addSystem(*script);
        open();
        for (int i = 0; i < maxFrames && !script->exitCode(); ++i) engine().runFrame();
        return script->exitCode().value_or(-1);
    }
    engine::Input input;
    std::unique_ptr<InputScript> script;
};

TEST_F(InputScriptMenuTest, AWalkThroughTheMenuStartsTheRaceAndSavesTheChoices) {
    // After the two taps on 3 the script goes from Enemies back to Laps, then confirms twice,
    // through Laps and Enemies, to reach Car. The lap count of 3 has to survive that detour.
    const int code = play(R"(expect "Main Menu"
tap Singleplayer
tap Versus
expect Map
tap reverseDirButton
tap ConfirmButton
expect Laps
tap 3
wait 0.5
tap 3
expect Enemies
tap BackButton
expect Laps
tap ConfirmButton
tap ConfirmButton
expect Car
tap ConfirmButton
expect Color
tap ConfirmButton
expect Ready
tap Start
expect-gone Start
)");
    EXPECT_EQ(code, 0);
    EXPECT_EQ(flow().GetGameFlowState(), GameFlowState::VERSUS_RACE);
    bool ok = false;
    // Read back from storage rather than from the running menu, which proves that the choices were
    // written; ok must be true before the values mean anything.
    const auto saved = SavingSystem::Read<UserInformation>(ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(saved.lastNumberOfLaps, 3);
    EXPECT_EQ(saved.lastDirection, RaceDirection::REVERSED);
    EXPECT_EQ(saved.lastGameMode, GameMode::VERSUS);
}

TEST_F(InputScriptMenuTest, AFailedStepEndsTheRunWithThree) {
    testing::internal::CaptureStderr();
    const int code = play("expect \"Main Menu\"\nexpect Nowhere 0.2\n");
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 3);
    EXPECT_NE(err.find("input script line 2: \"Nowhere\" was not shown"), std::string::npos) << err;
}

}  // namespace
}  // namespace menu_test

namespace menu_test {
namespace {

TEST(InputScriptKeys, AKeyIsHeldFromKeyDownToKeyUp) {
    engine::EngineOptions options;
    options.rethrowExceptions = true;
    engine::Engine engine(options);
    engine::Input input;
    engine.addSystem(input);
    std::string error;
    auto commands = InputScript::parse("key-down W\nwait 0.2\nkey-up W\nwait 0.2\nquit\n", error);
    ASSERT_TRUE(commands) << error;
    // Empty hooks are enough here, because key and wait commands need no menu.
    InputScript script(std::move(*commands), InputScript::Hooks{});
    engine.addSystem(script);
    int heldFrames = 0;
    bool releasedAfter = false;
    for (int i = 0; i < 100 && !script.exitCode(); ++i) {
        engine.runFrame();
        if (input.state().getKey(engine::Key::W)) ++heldFrames;
        else if (heldFrames > 0) releasedAfter = true;
    }
    EXPECT_EQ(script.exitCode(), std::optional<int>(0));
    EXPECT_GE(heldFrames, 9) << "held through the 0.2 s wait";
    EXPECT_TRUE(releasedAfter);
    engine.removeSystem(script);
    engine.removeSystem(input);
}

}  // namespace
}  // namespace menu_test
