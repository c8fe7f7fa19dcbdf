#pragma once
// Keyed logging: every message names the area that logs by a key bit; a global mask
// switches areas on and off, and enabled lines read "[name]message". An area's information
// lines are debug detail: the terminal shows them with -v, the log file always.
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/core/Log.h"

class LogWriteOut;

class XDebug {
public:
    static bool Active(uint32_t key) { return (key & curState) != 0; }
    static std::string Key2Name(uint32_t key);

    template <typename T>
    static void Log(const T& content, uint32_t key) {
        if (Active(key)) Write(platform::LogType::Debug, key, Text(content));
    }
    template <typename T>
    static void LogWarning(const T& content, uint32_t key) {
        if (Active(key)) Write(platform::LogType::Warning, key, Text(content));
    }
    template <typename T>
    static void LogError(const T& content, uint32_t key) {
        if (Active(key)) Write(platform::LogType::Error, key, Text(content));
    }
    template <typename... Args>
    static void LogFormat(uint32_t key, std::string_view format, const Args&... args) {
        if (Active(key))
            platform::Log::Format(platform::LogType::Debug, Compose(key, format), args...);
    }
    template <typename... Args>
    static void LogErrorFormat(uint32_t key, std::string_view format, const Args&... args) {
        if (Active(key))
            platform::Log::Format(platform::LogType::Error, Compose(key, format), args...);
    }

    static void SetLogActive(uint32_t state) { curState = state; }
    static void AddKeyInfo(uint32_t key, const std::string& name) { keyDic[key] = name; }
    static void SafeReleaseWriteOut();
    // Installs a write-out sink, kept until SafeReleaseWriteOut (or the next one).
    static void SetWriteOut(std::unique_ptr<LogWriteOut> sink);
    static bool HasWriteOut();

    static inline std::unordered_map<uint32_t, std::string> keyDic;
    static inline uint32_t curState = 0;

private:
    template <typename T>
    static std::string Text(const T& content) {
        if constexpr (std::is_convertible_v<const T&, std::string_view>) {
            return std::string(std::string_view(content));
        } else {
            std::ostringstream os;
            os << content;
            return os.str();
        }
    }
    static void Write(platform::LogType type, uint32_t key, const std::string& text);
    static std::string Compose(uint32_t key, std::string_view format);
    static std::unique_ptr<LogWriteOut>& writeout();
};
