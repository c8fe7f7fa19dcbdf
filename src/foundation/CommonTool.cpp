#include "foundation/CommonTool.h"

#include <array>

#include "foundation/LumSDK.h"
#include "platform/device/Digest.h"
#include "platform/device/SystemInfo.h"
#include "platform/render/Texture2D.h"

std::array<uint8_t, 4> CommonTool::ChooseAddress(
    const std::vector<std::array<uint8_t, 4>>& lookedUp,
    const std::vector<std::array<uint8_t, 4>>& interfaces) {
    auto loopback = [](const std::array<uint8_t, 4>& a) { return a[0] == 127; };
    for (const auto& a : lookedUp)
        if (!loopback(a)) return a;
    // A desktop's /etc/hosts maps its own name to a loopback address (127.0.1.1): then the
    // first address of an interface that is not loopback is the one others know it by.
    for (const auto& a : interfaces)
        if (!loopback(a)) return a;
    if (!lookedUp.empty()) return lookedUp.front();
    if (!interfaces.empty()) return interfaces.front();
    // No IPv4 address at all reads as the unspecified address rather than an empty text,
    // so the records always carry a well-formed address.
    return {0, 0, 0, 0};
}

namespace {

std::array<uint8_t, 4> FirstAddress() {
    return CommonTool::ChooseAddress(platform::SystemInfo::hostNameIpv4Addresses(),
                                     platform::SystemInfo::ipv4Addresses());
}

}  // namespace

std::string CommonTool::LocalIPAddress() {
    auto a = FirstAddress();
    return std::to_string(a[0]) + "." + std::to_string(a[1]) + "." + std::to_string(a[2]) + "." +
           std::to_string(a[3]);
}

uint32_t CommonTool::GetIP() {
    auto a = FirstAddress();
    return static_cast<uint32_t>(a[0]) | static_cast<uint32_t>(a[1]) << 8 |
           static_cast<uint32_t>(a[2]) << 16 | static_cast<uint32_t>(a[3]) << 24;
}

// Without a running engine there is no bridge object: the desktop answers itself.
std::string CommonTool::GetPhoneBrand() {
    auto* sdk = LumBasic::SDK::LumSDK::Ins();
    return sdk ? sdk->GetPhoneBrand() : platform::SystemInfo::deviceModel();
}

std::string CommonTool::GetOperators() {
    auto* sdk = LumBasic::SDK::LumSDK::Ins();
    return sdk ? sdk->GetOperators() : LumBasic::SDK::LumSDK::DesktopOperators();
}

std::string CommonTool::GetOsVersion() {
    return platform::SystemInfo::operatingSystem();
}

std::string CommonTool::GetMachineID() {
    if (!__MachineID) __MachineID = GetMD5String(platform::SystemInfo::deviceUniqueIdentifier());
    return *__MachineID;
}

std::string CommonTool::GetMD5String(const std::string& strText) {
    return platform::Digest::Md5Hex(ToAscii(strText));
}

std::string CommonTool::ToAscii(const std::string& utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size(); ++i) {
        auto c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            out += static_cast<char>(c);
            continue;
        }
        // One '?' per character: skip the continuation bytes of a multi-byte sequence.
        out += '?';
        if (c >= 0xC0)
            while (i + 1 < utf8.size() && (static_cast<unsigned char>(utf8[i + 1]) & 0xC0) == 0x80)
                ++i;
    }
    return out;
}

std::string CommonTool::ByteToString(const std::vector<uint8_t>& bytes, bool istrim) {
    std::string text;
    text.reserve(bytes.size());
    for (uint8_t b : bytes)
        text += b < 0x80 ? static_cast<char>(b) : '?';
    if (istrim) {
        // NUL is the one character that is invalid in paths on this platform.
        text.erase(0, text.find_first_not_of('\0'));
        size_t last = text.find_last_not_of('\0');
        text.erase(last == std::string::npos ? 0 : last + 1);
    }
    return text;
}

std::shared_ptr<platform::Texture2D> CommonTool::ScaleTexure(
    std::shared_ptr<platform::Texture2D> source, int targetW, int targetH) {
    if (!source || (source->width() == targetW && source->height() == targetH)) return source;
    auto result = std::make_shared<platform::Texture2D>(targetW, targetH);
    result->filterMode = source->filterMode;
    result->wrapMode = source->wrapMode;
    for (int y = 0; y < targetH; ++y)
        for (int x = 0; x < targetW; ++x)
            result->SetPixel(x, y,
                             source->GetPixelBilinear(static_cast<float>(x) / targetW,
                                                      static_cast<float>(y) / targetH));
    result->Apply();
    return result;
}
