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
    std::atomic<bool> echoInfo{true};
    std::atomic<uint64_t> errors{0};
};

LogState& State() {
    static LogState* state = new LogState();  // outlives every static that logs at exit
    return *state;
}

const char* Prefix(LogType type) {
    switch (type) {
        case LogType::Error:
            return "error: ";
        case LogType::Assert:
            return "assert: ";
        case LogType::Warning:
            return "warning: ";
        case LogType::Exception:
            return "exception: ";
        case LogType::Log:
            break;
    }
    return "";
}

}  // namespace

void Log::Write(LogType type, std::string_view message) {
    LogState& s = State();
    if (type == LogType::Error || type == LogType::Exception || type == LogType::Assert) ++s.errors;
    std::string text(message);
    std::vector<Listener> listeners;
    {
        std::lock_guard lock(s.mutex);
        if (type != LogType::Log || s.echoInfo) {
            std::fprintf(stderr, "%s%s\n", Prefix(type), text.c_str());
        }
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

void Log::RemoveListener(int token) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    std::erase_if(s.listeners, [token](auto& p) { return p.first == token; });
}

void Log::SetEchoInfo(bool echo) {
    State().echoInfo = echo;
}

uint64_t Log::ErrorCount() {
    return State().errors;
}

}  // namespace platform
