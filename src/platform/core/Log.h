#pragma once
// The engine's log: every diagnostic line of the process goes through here.
// Lines at or above the terminal level go to stderr, stamped with the local time as in the
// log file; listeners (the optional write-out sink) get every message, debug ones too, on
// the thread that logged it.
#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <string_view>

#include <fmt/format.h>

namespace platform {

// Debug: detail for the people who work on an area, hidden on the terminal unless asked for.
enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4, Debug = 5 };

// What the terminal shows: each level shows itself and the ones before it.
enum class LogLevel { Error = 0, Warning = 1, Info = 2, Debug = 3 };

class Log {
public:
    using Listener =
        std::function<void(const std::string& condition, const std::string& stackTrace, LogType)>;

    static void Write(LogType type, std::string_view message);
    static void Info(std::string_view message) { Write(LogType::Log, message); }
    static void Warning(std::string_view message) { Write(LogType::Warning, message); }
    static void Error(std::string_view message) { Write(LogType::Error, message); }
    static void Debug(std::string_view message) { Write(LogType::Debug, message); }

    // Formatted log with positional arguments ("{0} of {1}"); a bad format string is
    // logged as it stands rather than thrown at the caller.
    template <typename... Args>
    static void Format(LogType type, std::string_view format, const Args&... args) {
        try {
            Write(type, fmt::format(fmt::runtime(format), args...));
        } catch (const fmt::format_error&) {
            Write(type, format);
        }
    }

    // Threaded log notification: called on whatever thread logs.
    static int AddListener(Listener listener);
    static void RemoveListener(int token);
    // The terminal's level (default Info; -v Debug, -q Warning).
    static void SetLevel(LogLevel level);
    static LogLevel Level();
    // Quiet mode: the terminal shows warnings and errors only (SetLevel(Warning)).
    static void SetEchoInfo(bool echo) { SetLevel(echo ? LogLevel::Info : LogLevel::Warning); }
    // "2026-12-22 10:00:00 warning message": one line as the terminal and the log file show it.
    static std::string FormatLine(LogType type, std::string_view message, std::time_t time);
    static uint64_t ErrorCount();
};

}  // namespace platform
