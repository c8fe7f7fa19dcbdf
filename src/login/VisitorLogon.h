#pragma once
// The visitor logon's records: the request it sends and what a success answer stores.
#include <cstdint>
#include <span>
#include <string>

#include "login/protobufLogin.pb.h"

namespace Korvo::Core {
class DataCenter;
}

namespace Korvo::Login {

class CMD_MB_LogonSuccess;

// The logon request for a device: Account is the first 30 characters of the machine id.
protobufLogin::PBF_MB_LogonVistor BuildVisitorLogon(const std::string& machineId,
                                                    uint32_t clientAddr, uint32_t deviceType);

// Stores the user's fields under the Define::UserDefineKey keys, in the answer's order.
void StoreLogonSuccess(const CMD_MB_LogonSuccess& answer, Core::DataCenter& data);

// The text of a fixed-size character array: UTF-8 of its UTF-16 characters up to the
// first NUL (the padding after it is no text).
std::string Utf16Text(std::span<const char16_t> chars);
// The text of a fixed-size byte array up to the first NUL, as ASCII: bytes above 127
// become '?'.
std::string AsciiText(std::span<const uint8_t> bytes);

}  // namespace Korvo::Login
