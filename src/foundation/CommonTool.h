#pragma once
// Device information for the statistics records, the visitor login and the advertising
// adapters.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class Texture2D;
}

class CommonTool {
public:
    // The first IPv4 address a lookup of the device's host name gives (see ChooseAddress),
    // "0.0.0.0" when it has none.
    static std::string LocalIPAddress();
    // The lookup's first address that is not loopback; when it gives only loopback
    // addresses (or none), the first interface address that is not loopback; else the
    // first loopback address found; else 0.0.0.0.
    static std::array<uint8_t, 4> ChooseAddress(
        const std::vector<std::array<uint8_t, 4>>& lookedUp,
        const std::vector<std::array<uint8_t, 4>>& interfaces);
    // The same address with its first octet in the lowest byte; 0 when there is none.
    static uint32_t GetIP();
    static std::string GetPhoneBrand();
    static std::string GetOperators();
    static std::string GetOsVersion();
    // MD5 of the device identifier, computed once per process.
    static std::string GetMachineID();
    // MD5 of the text's ASCII bytes (characters outside ASCII count as '?').
    static std::string GetMD5String(const std::string& strText);
    static uint8_t GetDeviceType() { return 16; }
    // ASCII decoding; with `istrim`, NULs are trimmed from both ends.
    static std::string ByteToString(const std::vector<uint8_t>& bytes, bool istrim);

    static std::string ToAscii(const std::string& utf8);

    // `source` itself when it already has that size; otherwise a new texture of that size
    // whose pixel (x, y) is the source sampled bilinearly at (x / targetW, y / targetH).
    static std::shared_ptr<platform::Texture2D> ScaleTexure(
        std::shared_ptr<platform::Texture2D> source, int targetW, int targetH);

private:
    static inline std::optional<std::string> __MachineID;
};
