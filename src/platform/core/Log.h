#pragma once
// The engine's log: every diagnostic line of the process goes through here.
// Lines go to stderr; listeners (the optional write-out sink) get every message on the
// thread that logged it.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include <fmt/format.h>

namespace platform {

enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

class Log {
public:
    using Listener =
        std::function<void(const std::string& condition, const std::string& stackTrace, LogType)>;

    static void Write(LogType type, std::string_view message);
    static void Info(std::string_view message) { Write(LogType::Log, message); }
    static void Warning(std::string_view message) { Write(LogType::Warning, message); }
    static void Error(std::string_view message) { Write(LogType::Error, message); }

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
    // Quiet mode keeps stderr for warnings and errors only (tests and benchmarks).
    static void SetEchoInfo(bool echo);
    static uint64_t ErrorCount();
};

}  // namespace platform
