#pragma once
// The device identity that the visitor logon sends.
#include <cstdint>
#include <string>

namespace Korvo::Login {

struct LoginDevice {
    // 32 lower-case hexadecimal characters: the MD5 digest of the device identifier.
    static std::string GetMachineID();
    // The device's first IPv4 address with its first octet in the lowest byte; 0 if none.
    static uint32_t GetIP();
    static uint32_t GetDeviceType() { return 16; }  // DEVICE_TYPE_ANDROID
};

}  // namespace Korvo::Login
