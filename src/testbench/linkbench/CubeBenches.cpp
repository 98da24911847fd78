/*
 * Exercises the link with cubes whose poses travel as CubeInformation records. moveCube moves
 * itself and, while linked, sends each pose under two keys, with a slower marker message beside
 * them. moveCubeEnemy reads the first key directly, while MoveCubeEnemyBuffered registers a buffer
 * for the second in onStart and reads it frame by frame. All three share the one connector
 * instance, and the keys used by sender and receivers must agree.
 */
#include "testbench/linkbench/CubeBenches.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/physics/CharacterController.h"
#include "multiplayer/BluetoothConnector.h"
#include "testbench/linkbench/CubeInformation.h"
#include "testbench/linkbench/UiHelper.h"

namespace {
Connectivity::BluetoothConnector& link() { return Connectivity::BluetoothConnector::Instance(); }
}  // namespace

// Adds the controller only if the object has none, so one set up beforehand is kept.
void moveCube::onCreate() {
    if (object().getComponent<engine::CharacterController>() == nullptr) object().addComponent<engine::CharacterController>();
}

void moveCube::onStart() {
    // The coroutine gets the component as a parameter, not as a capture: parameters are kept in
    // the coroutine's frame, whereas captures would vanish with the temporary lambda at the first
    // wait.
    startTask([](moveCube* self) -> engine::Task {
        bool four = true;
        for (;;) {
            co_await engine::waitSeconds(3.0);
            // Skipping here leaves the toggle as it was, so the first marker sent has key 4.
            if (!link().isConnected()) continue;
            engine::Log::info("Sending Message");
            const MessageStructs::CubeInformation info(self->transform().position(), self->transform().rotation(),
                                                       static_cast<std::int32_t>(self->engine().time().frameCount));
            link().sendMessage(four ? std::uint8_t{4} : std::uint8_t{3}, info);
            four = !four;
        }
    }(this));
}

void moveCube::onFrame() {
    const float dt = engine().time().deltaTime();
    glm::vec3 step = transform().forward();
    if (const engine::Input* input = engine().findSystem<engine::Input>()) {
        const auto& touches = input->touches();
        // Two or more touches hold the cube still, and the early return also skips this frame's
        // sends.
        if (touches.size() >= 2) return;
        // A single touch adds a sideways unit to the forward one, left or right by screen half.
        // The sum is not normalised, so at speed 5 the diagonal runs at about 7.07 m/s.
        if (touches.size() == 1)
            step += transform().right() * (touches[0].position.x < input->screenWidth() * 0.5f ? -1.0f : 1.0f);
    }
    if (auto* controller = object().getComponent<engine::CharacterController>()) controller->Move(step * speed * dt);
    if (!link().isConnected()) return;
    const MessageStructs::CubeInformation info(transform().position(), transform().rotation(),
                                               static_cast<std::int32_t>(engine().time().frameCount));
    link().sendMessage(std::uint8_t{1}, info);
    link().sendMessage(std::uint8_t{2}, info);
}

void moveCubeEnemy::onFrame() {
    const auto records = link().getMessagesOfType<MessageStructs::CubeInformation>(std::uint8_t{1});
    // With no new record the cube keeps its last pose.
    if (records.empty()) return;
    transform().setPositionAndRotation(records.back().Position, records.back().Rotation);
    ++applied;
}

void MoveCubeEnemyBuffered::onStart() {
    link().registerBufferForMessagesOfKey(2, 5);
    link().registerMessageListenerForKey(3, [] { engine::Log::info("printing 3"); });
    link().registerMessageListenerForKey(4, [] { engine::Log::info("printing 4"); });
}

void MoveCubeEnemyBuffered::onFrame() {
    const auto records = link().getBufferedMessageOfType<MessageStructs::CubeInformation>(2);
    if (records.empty()) return;
    const auto& record = records.front();
    engine::SceneObject* ui = engine().find("UI");
    if (auto* helper = ui ? ui->getComponent<UiHelper>() : nullptr) helper->SetDebugText(std::to_string(record.frame));
    // Frames must strictly rise: after 7 and 9, another 9 or an 8 sets problem, and from then on
    // no pose is applied. lastFrame starts at -1 so that frame 0 is accepted.
    if (record.frame <= lastFrame || problem) {
        if (!problem) engine::Log::error("Frame Order is not Correct");
        problem = true;
        engine::Log::error("Frame Order is not Correct");
        return;
    }
    // Shown one unit along negative x from the position sent.
    transform().setPositionAndRotation(record.Position + glm::vec3(-1.0f, 0.0f, 0.0f), record.Rotation);
    lastFrame = record.frame;
}
