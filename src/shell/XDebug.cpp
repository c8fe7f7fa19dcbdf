/*
 * Prefixes log texts with the name of their key, or NoName for an unknown one, and owns the
 * optional write-out sink.
 */
#include "shell/XDebug.h"

#include "shell/LogWriteOut.h"

std::string XDebug::Key2Name(uint32_t key) {
    auto it = keyDic.find(key);
    return it == keyDic.end() ? "NoName" : it->second;
}

void XDebug::Write(platform::LogType type, uint32_t key, const std::string& text) {
    platform::Log::Write(type, "[" + Key2Name(key) + "]" + text);
}

std::string XDebug::Compose(uint32_t key, std::string_view format) {
    // The key name is escaped so that braces in it are not taken for arguments.
    std::string name;
    // Doubled braces print as one: the name a{b goes out as a{{b.
    for (char c : Key2Name(key)) {
        name += c;
        if (c == '{' || c == '}') name += c;
    }
    return "[" + name + "]" + std::string(format);
}

void XDebug::SafeReleaseWriteOut() {
    if (writeout) {
        writeout->Release();
        delete writeout;
        writeout = nullptr;
    }
}

// Takes ownership of a sink made with new; null just drops the current one.
void XDebug::SetWriteOut(LogWriteOut* sink) {
    SafeReleaseWriteOut();
    writeout = sink;
}
