/*
 * Passes each message to the capture, if one is set, and then, when logging is enabled, to a
 * logger on standard error. The switch and the capture are shared by the whole process, not kept
 * per engine.
 */
#include "engine/core/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace engine {
namespace {

#ifdef NDEBUG
bool g_enabled = false;
#else
bool g_enabled = true;
#endif
Log::Capture g_capture;

spdlog::logger& logger() {
    // Built at the first line written, so a run that logs nothing creates no sink.
    static std::shared_ptr<spdlog::logger> instance = [] {
        auto sink = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
        auto created = std::make_shared<spdlog::logger>("tiltrally", sink);
        created->set_pattern("[%l] %v");
        return created;
    }();
    return *instance;
}

}  // namespace

void Log::setEnabled(bool enabled) { g_enabled = enabled; }
bool Log::enabled() { return g_enabled; }
void Log::setCapture(Capture capture) { g_capture = std::move(capture); }

void Log::write(LogLevel level, std::string_view message) {
    if (g_capture) g_capture(level, std::string(message));
    if (!g_enabled) return;
    switch (level) {
        // The message is an argument, not the format string, so braces in it print as they stand.
        case LogLevel::Info: logger().info("{}", message); break;
        case LogLevel::Warning: logger().warn("{}", message); break;
        case LogLevel::Error: logger().error("{}", message); break;
    }
}

}  // namespace engine
