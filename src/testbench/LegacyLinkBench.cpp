/*
 * Drives the connector and message controller that sit on the same object, looking them up through
 * getComponent whenever they are needed. A frame first waits for the plug-in's transport, then
 * asks for the connection once if there is an address. Past the link check it sends a batch when
 * the interval is up and logs what has come in. The only state kept between frames is the asked
 * flag, the frame count and the last send time.
 */
#include "testbench/LegacyLinkBench.h"

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/link/TcpLinkPlugin.h"
#include "multiplayer/legacy/LegacyBluetoothConnector.h"
#include "multiplayer/legacy/MessageController.h"

namespace C = Assets::Scripts::Connectivity;
namespace M = Assets::Scripts::Connectivity::MessageStructs;
using Type = C::MessageController::BluetoothMessageTypes;

void LegacyLinkBench::onStart() {
    auto plugin = C::BluetoothConnector::PluginInstance;
    if (plugin)
        if (auto* tcp = dynamic_cast<engine::link::TcpLinkPlugin*>(plugin->transport()))
            engine::Log::info("legacy-bench address={}", tcp->address());
}

void LegacyLinkBench::onFrame() {
    auto* connector = object().getComponent<C::BluetoothConnector>();
    auto plugin = C::BluetoothConnector::PluginInstance;
    // Frames without a transport return before the count, so frames_ > 2 below means the third
    // frame that had one.
    if (connector == nullptr || !plugin || plugin->transport() == nullptr) return;
    ++frames_;
    // The client asks once the plug-in has announced itself (and built its own server).
    if (!connectTo.empty() && !asked_ && frames_ > 2) {
        // Set before the call, so connect() is asked for once and a failed attempt is not
        // repeated.
        asked_ = true;
        engine::Log::info("legacy-bench connecting to {}", connectTo);
        connector->connect(connectTo);
    }
    if (!plugin->transport()->isConnected()) return;
    const std::int64_t now = engine::Clock::Now();
    // lastSend_ takes the time of the frame, not the due time: after a batch at 10000, a frame at
    // 10510 sends and the next batch is due at 11010.
    if (now - lastSend_ >= kSendInterval_ms) {
        lastSend_ = now;
        sendAll();
    }
    // Outside the interval check, so incoming records are polled on every linked frame.
    logTaken();
}

void LegacyLinkBench::sendAll() {
    auto* controller = object().getComponent<C::MessageController>();
    if (controller == nullptr) return;
    const std::int64_t now = engine::Clock::Now();
    const glm::vec3 p = transform().position();
    controller->SendMessage(Type::SnycTimeBlink, M::BlinkMessage(now, static_cast<std::int32_t>(now % 1000)));
    controller->SendMessage(Type::DrivingInformationCollisionServerPlayer,
                            M::DrivingInformationMessageCollisionServerPlayer(now, DEPRECATEDVehicle::MovementTypes::STAND, p,
                                                                              transform().rotation(), glm::vec3(0.0f), 0.0f, 0.0f));
    controller->SendMessage(Type::RequestRaceStart, M::RequestRaceStart(now, 1, 4));
    controller->SendMessage(Type::RequestRaceStartConfirmation, M::RequestRaceStartConfirmation(now, 0, 1));
    controller->SendMessage(Type::RaceStartCommand, M::RaceStartCommand(now, 3000));
    controller->SendMessage(Type::RaceTimeSubmission, M::RaceTimeSubmission(now, 1, 60000));
}

namespace {
template <class T>
void logIfTaken(C::MessageController& controller, Type type) {
    // Takes at most one record of T per call; type only labels the log line, so the caller must
    // pair it with T by hand.
    if (auto record = controller.TryFetchMessage<T>())
        engine::Log::info("legacy-record type={} {} sendTime={}", static_cast<int>(type), T::Name, record->GetSendTime());
}
}  // namespace

void LegacyLinkBench::logTaken() {
    auto* controller = object().getComponent<C::MessageController>();
    if (controller == nullptr) return;
    logIfTaken<M::BlinkMessage>(*controller, Type::SnycTimeBlink);
    logIfTaken<M::DrivingInformationMessageCollisionServerPlayer>(*controller, Type::DrivingInformationCollisionServerPlayer);
    logIfTaken<M::RequestRaceStart>(*controller, Type::RequestRaceStart);
    logIfTaken<M::RequestRaceStartConfirmation>(*controller, Type::RequestRaceStartConfirmation);
    logIfTaken<M::RaceStartCommand>(*controller, Type::RaceStartCommand);
    logIfTaken<M::RaceTimeSubmission>(*controller, Type::RaceTimeSubmission);
}
