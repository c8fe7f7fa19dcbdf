#pragma once
// What the desktop offers in place of a phone's device information.
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace platform {

class SystemInfo {
public:
    // Maker and model: "vendor product" from the firmware tables (/sys/class/dmi/id), else
    // the device tree's model (boards without firmware tables), else "unknown <machine>"
    // (the processor architecture, e.g. "unknown x86_64"). Placeholders that firmware
    // leaves ("To Be Filled By O.E.M.", "Default string", ...) count as unreadable.
    static std::string deviceModel();
    static std::string deviceModelFrom(const std::filesystem::path& dmiFolder,
                                       const std::filesystem::path& deviceTreeModel);
    // Kernel and distribution, e.g. "Linux 6.1.0-18-amd64 Debian GNU/Linux 12 (bookworm)":
    // uname's system and release ("Linux" when it fails), then the distribution's name and
    // version from /etc/os-release or /usr/lib/os-release (left out when neither reads).
    static std::string operatingSystem();
    static std::string operatingSystemFrom(const std::vector<std::filesystem::path>& osRelease);
    // The user's locale without encoding or modifier ("de_AT" of "de_AT.UTF-8@euro") from
    // LC_ALL, LC_MESSAGES or LANG, the first one set; empty when none is or it is "C" or
    // "POSIX".
    static std::string locale();
    // The IPv4 addresses a lookup of the device's own host name gives, in its order. The
    // lookup may ask a name server: it is given a second, then left behind (no answer).
    static std::vector<std::array<uint8_t, 4>> hostNameIpv4Addresses();
    // A random identifier created on first use and kept in the data folder, so it stays
    // the same across runs of this installation.
    static std::string deviceUniqueIdentifier();
    // The device's IPv4 addresses in interface order, the loopback address last.
    static std::vector<std::array<uint8_t, 4>> ipv4Addresses();

    // The folder that keeps the identifier: the one set here, else the running
    // application's data folder, else the default data folder.
    static void SetDataFolder(std::filesystem::path folder);
    static std::filesystem::path dataFolder();
    // The running application tells its data folder here ("" when it ends).
    static void SetApplicationFolder(std::filesystem::path folder);
    // `folder` or, when empty, the user's data folder for the game; created if missing.
    // "" and `error` when it cannot be created.
    static std::string ResolveDataFolder(const std::string& folder, std::string& error);
};

}  // namespace platform
