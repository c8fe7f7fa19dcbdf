/*
 * Counts, prints and forwards log messages through one process-wide state. Write counts errors,
 * prints to stderr when the type's level passes the threshold, then hands the message to the
 * listeners. The mutex guards the listener list and the printing, while the level and the error
 * count are atomics that are read without it.
 */
#include "platform/core/Log.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <vector>

namespace platform {
namespace {

struct LogState {
    std::mutex mutex;
    std::vector<std::pair<int, Log::Listener>> listeners;
    int nextToken = 1;
    std::atomic<LogLevel> level{LogLevel::Info};
    std::atomic<uint64_t> errors{0};
};

LogState& State() {
    static LogState* state = new LogState();  // outlives every static that logs at exit
    return *state;
}

const char* Name(LogType type) {
    switch (type) {
        case LogType::Error:
            return "error";
        case LogType::Assert:
            return "assert";
        case LogType::Warning:
            return "warning";
        case LogType::Exception:
            return "exception";
        case LogType::Debug:
            return "debug";
        case LogType::Log:
            break;
    }
    return "info";
}

// Assert and Exception take the default, so they show even at the strictest threshold.
LogLevel LevelOf(LogType type) {
    switch (type) {
        case LogType::Warning:
            return LogLevel::Warning;
        case LogType::Log:
            return LogLevel::Info;
        case LogType::Debug:
            return LogLevel::Debug;
        default:
            return LogLevel::Error;
    }
}

}  // namespace

void Log::Write(LogType type, std::string_view message) {
    LogState& s = State();
    if (type == LogType::Error || type == LogType::Exception || type == LogType::Assert) ++s.errors;
    std::string text(message);
    std::vector<Listener> listeners;
    {
        std::lock_guard lock(s.mutex);
        // Levels run from Error (0) to Debug (3): at threshold Warning (1), an Info line (2) is
        // not printed.
        if (LevelOf(type) <= s.level) {
            std::string line = FormatLine(type, text, std::time(nullptr));
            std::fprintf(stderr, "%s\n", line.c_str());
        }
        // The listeners are copied under the lock and called after its release, so one that calls
        // back into Log does not deadlock on the mutex. One removed in between can still get this
        // message.
        for (auto& [token, l] : s.listeners)
            listeners.push_back(l);
    }
    for (auto& l : listeners)
        l(text, std::string(), type);
}

int Log::AddListener(Listener listener) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    int token = s.nextToken++;
    s.listeners.emplace_back(token, std::move(listener));
    return token;
}

// An unknown token removes nothing.
void Log::RemoveListener(int token) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    std::erase_if(s.listeners, [token](auto& p) { return p.first == token; });
}

void Log::SetLevel(LogLevel level) {
    State().level = level;
}

LogLevel Log::Level() {
    return State().level;
}

std::string Log::FormatLine(LogType type, std::string_view message, std::time_t time) {
    char stamp[32];
    std::tm tm{};
    localtime_r(&time, &tm);
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &tm);
    return fmt::format("{} {} {}", stamp, Name(type), message);
}

uint64_t Log::ErrorCount() {
    return State().errors;
}

}  // namespace platform
