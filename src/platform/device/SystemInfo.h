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
    // "vendor product" from the machine's firmware tables, or "Linux" without them.
    static std::string deviceModel();
    static std::string deviceModelFrom(const std::filesystem::path& dmiFolder);
    // Kernel and distribution, e.g. "Linux 6.1.0-18-amd64 Debian GNU/Linux 12 (bookworm)".
    static std::string operatingSystem();
    // A random identifier created on first use and kept in the data folder, so it stays
    // the same across runs of this installation.
    static std::string deviceUniqueIdentifier();
    // The device's IPv4 addresses in interface order, the loopback address last.
    static std::vector<std::array<uint8_t, 4>> ipv4Addresses();

    // The folder that keeps the identifier: the one set here (tests point it at a temporary
    // folder), else the running application's data folder, else the default data folder.
    static void SetDataFolder(std::filesystem::path folder);
    static std::filesystem::path dataFolder();
    // The running application tells its data folder here ("" when it ends).
    static void SetApplicationFolder(std::filesystem::path folder);
    // `folder` or, when empty, the user's data folder for the game; created if missing.
    // "" and `error` when it cannot be created.
    static std::string ResolveDataFolder(const std::string& folder, std::string& error);
};

}  // namespace platform
