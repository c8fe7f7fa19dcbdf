#include "login/LoginDevice.h"

// The statistics client's device information serves the login too, where it is built in.
#if __has_include("datanet/CommonTool.h")
#include "datanet/CommonTool.h"

namespace Korvo::Login {

std::string LoginDevice::GetMachineID() {
    return CommonTool::GetMachineID();
}
uint32_t LoginDevice::GetIP() {
    return CommonTool::GetIP();
}

}  // namespace Korvo::Login

#else
#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <unistd.h>

#include <fstream>
#include <optional>

namespace Korvo::Login {

namespace {

std::string DeviceIdentifier() {
    std::ifstream in("/etc/machine-id");
    std::string id;
    if (in >> id && !id.empty()) return id;
    char host[256] = {};
    gethostname(host, sizeof host - 1);
    return host;
}

std::string Md5Hex(const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(text.data(), text.size(), digest, &size, EVP_md5(), nullptr);
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < size; ++i) {
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 15];
    }
    return out;
}

}  // namespace

std::string LoginDevice::GetMachineID() {
    static const std::string id = Md5Hex(DeviceIdentifier());
    return id;
}

uint32_t LoginDevice::GetIP() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return 0;
    uint32_t found = 0;
    for (ifaddrs* a = list; a; a = a->ifa_next) {
        if (!a->ifa_addr || a->ifa_addr->sa_family != AF_INET) continue;
        // In network order the first octet is the lowest byte in memory.
        const uint32_t addr = reinterpret_cast<sockaddr_in*>(a->ifa_addr)->sin_addr.s_addr;
        const uint8_t* b = reinterpret_cast<const uint8_t*>(&addr);
        if (b[0] == 127) continue;
        found = b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24);
        break;
    }
    freeifaddrs(list);
    return found;
}

}  // namespace Korvo::Login
#endif
