#include "login/LoginDevice.h"

// The statistics client's device information serves the login too.
#include "foundation/CommonTool.h"

namespace Korvo::Login {

std::string LoginDevice::GetMachineID() {
    return CommonTool::GetMachineID();
}

uint32_t LoginDevice::GetIP() {
    return CommonTool::GetIP();
}

}  // namespace Korvo::Login
