/*
 * Builds the "[name]" prefix for keyed log lines and owns the optional file sink. Plain text goes
 * through Write, while format strings go through Compose.
 */
#include "foundation/XDebug.h"

#include "foundation/LogWriteOut.h"

std::string XDebug::Key2Name(uint32_t key) {
    auto it = keyDic.find(key);
    return it == keyDic.end() ? "NoName" : it->second;
}

void XDebug::Write(platform::LogType type, uint32_t key, const std::string& text) {
    std::string line = "[";
    line.append(Key2Name(key)).append("]").append(text);
    platform::Log::Write(type, line);
}

std::string XDebug::Compose(uint32_t key, std::string_view format) {
    // The key name is escaped so that braces in it are not taken for arguments.
    std::string name;
    // Doubling turns a name such as "a{b" into "a{{b", which the formatter prints as one brace.
    for (char c : Key2Name(key)) {
        name += c;
        if (c == '{' || c == '}') name += c;
    }
    std::string composed = "[";
    composed.append(name).append("]").append(format);
    return composed;
}

// Defined here because the header only declares LogWriteOut, and destroying the pointer needs the
// full type.
std::unique_ptr<LogWriteOut>& XDebug::writeout() {
    static std::unique_ptr<LogWriteOut> sink;
    return sink;
}

void XDebug::SafeReleaseWriteOut() {
    if (writeout()) {
        writeout()->Release();
        writeout().reset();
    }
}

void XDebug::SetWriteOut(std::unique_ptr<LogWriteOut> sink) {
    // The old sink finishes its queue before the new one takes its place.
    SafeReleaseWriteOut();
    writeout() = std::move(sink);
}

bool XDebug::HasWriteOut() {
    return writeout() != nullptr;
}
