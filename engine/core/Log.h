// The game's log: three levels (information, warning, error), switched off in release builds
// unless asked for. Tests can capture lines to check the messages the game promises to log.
#pragma once

#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

class Log {
public:
    static void setEnabled(bool enabled);
    static bool enabled();

    // A capture receives every line, enabled or not; pass an empty function to remove it.
    using Capture = std::function<void(LogLevel, const std::string&)>;
    static void setCapture(Capture capture);

    static void write(LogLevel level, std::string_view message);

    template <typename... Args>
    static void info(fmt::format_string<Args...> format, Args&&... args) {
        write(LogLevel::Info, fmt::format(format, std::forward<Args>(args)...));
    }
    template <typename... Args>
    static void warning(fmt::format_string<Args...> format, Args&&... args) {
        write(LogLevel::Warning, fmt::format(format, std::forward<Args>(args)...));
    }
    template <typename... Args>
    static void error(fmt::format_string<Args...> format, Args&&... args) {
        write(LogLevel::Error, fmt::format(format, std::forward<Args>(args)...));
    }
};

}  // namespace engine
