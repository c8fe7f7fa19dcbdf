#include "platform/device/SystemInfo.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/utsname.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>

#include "platform/core/Log.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

std::string Trim(std::string s) {
    const char* space = " \t\r\n";
    s.erase(0, s.find_first_not_of(space));
    s.erase(s.find_last_not_of(space) + 1);
    return s;
}

std::string ReadFirstLine(const fs::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return Trim(line);
}

fs::path& dataFolderSetting() {
    static fs::path folder;
    return folder;
}
fs::path& applicationFolder() {
    static fs::path folder;
    return folder;
}

bool LooksLikeIdentifier(const std::string& id) {
    if (id.size() < 16 || id.size() > 64) return false;
    for (char c : id)
        if (!std::isxdigit(static_cast<unsigned char>(c)) && c != '-') return false;
    return true;
}

std::string NewIdentifier() {
    std::random_device entropy;
    std::ostringstream out;
    for (int i = 0; i < 4; ++i) {
        char part[9];
        std::snprintf(part, sizeof part, "%08x", static_cast<unsigned>(entropy()));
        out << part;
    }
    return out.str();
}

}  // namespace

std::string SystemInfo::deviceModel() {
    return deviceModelFrom("/sys/class/dmi/id");
}

std::string SystemInfo::deviceModelFrom(const fs::path& dmiFolder) {
    std::string vendor = ReadFirstLine(dmiFolder / "sys_vendor");
    std::string product = ReadFirstLine(dmiFolder / "product_name");
    std::string model = Trim(vendor + " " + product);
    return model.empty() ? "Linux" : model;
}

std::string SystemInfo::operatingSystem() {
    std::string text = "Linux";
    utsname names{};
    if (uname(&names) == 0) text = std::string(names.sysname) + " " + names.release;
    std::ifstream release("/etc/os-release");
    for (std::string line; std::getline(release, line);) {
        if (!line.starts_with("PRETTY_NAME=")) continue;
        std::string name = line.substr(12);
        if (name.size() >= 2 && name.front() == '"' && name.back() == '"')
            name = name.substr(1, name.size() - 2);
        if (!name.empty()) text += " " + name;
        break;
    }
    return text;
}

void SystemInfo::SetDataFolder(fs::path folder) {
    dataFolderSetting() = std::move(folder);
}

void SystemInfo::SetApplicationFolder(fs::path folder) {
    applicationFolder() = std::move(folder);
}

fs::path SystemInfo::dataFolder() {
    if (!dataFolderSetting().empty()) return dataFolderSetting();
    if (!applicationFolder().empty()) return applicationFolder();
    std::string error;
    return ResolveDataFolder("", error);
}

std::string SystemInfo::ResolveDataFolder(const std::string& folder, std::string& error) {
    fs::path p;
    if (!folder.empty()) {
        p = folder;
    } else if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        p = fs::path(xdg) / "rondafel";
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        p = fs::path(home) / ".local" / "share" / "rondafel";
    } else {
        p = fs::current_path() / "rondafel-data";
    }
    std::error_code ec;
    fs::create_directories(p, ec);
    if (ec || !fs::is_directory(p)) {
        error = "cannot create the data folder " + p.string() + ": " + ec.message();
        return "";
    }
    return fs::absolute(p).string();
}

std::string SystemInfo::deviceUniqueIdentifier() {
    const fs::path file = dataFolder() / "device-id";
    std::string id = ReadFirstLine(file);
    if (LooksLikeIdentifier(id)) return id;
    if (!id.empty() || fs::exists(file))
        Log::Warning("device identifier file " + file.string() +
                     " is unreadable; making a new one");
    id = NewIdentifier();
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    // Written beside and renamed over, so a crash never leaves half an identifier.
    const fs::path temp = file.string() + ".tmp";
    {
        std::ofstream out(temp, std::ios::trunc);
        out << id << "\n";
    }
    fs::rename(temp, file, ec);
    if (ec)
        Log::Error("cannot store the device identifier in " + file.string() + ": " + ec.message());
    return id;
}

std::vector<std::array<uint8_t, 4>> SystemInfo::ipv4Addresses() {
    std::vector<std::array<uint8_t, 4>> found, loopback;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return found;
    for (ifaddrs* it = list; it; it = it->ifa_next) {
        if (!it->ifa_addr || it->ifa_addr->sa_family != AF_INET || !(it->ifa_flags & IFF_UP))
            continue;
        const auto* in = reinterpret_cast<const sockaddr_in*>(it->ifa_addr);
        std::array<uint8_t, 4> octets{};
        std::memcpy(octets.data(), &in->sin_addr.s_addr, 4);  // network order: first octet first
        (it->ifa_flags & IFF_LOOPBACK ? loopback : found).push_back(octets);
    }
    freeifaddrs(list);
    found.insert(found.end(), loopback.begin(), loopback.end());
    return found;
}

}  // namespace platform
