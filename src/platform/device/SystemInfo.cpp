/*
 * Answers questions about the machine from Linux sources: firmware and release text files, uname,
 * environment variables, the resolver and the interface list. The sources for one answer are tried
 * in a fixed order, and one that yields nothing leads to the next or to a fallback. deviceModel
 * and operatingSystem only pass the system's paths to their "From" variants, which do the work on
 * whatever paths they get. The identifier is kept under dataFolder, whose two settable overrides
 * are shared by later calls, so they belong before the first request for the identifier.
 */
#include "platform/device/SystemInfo.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <mutex>
#include <random>
#include <sstream>
#include <thread>

#include "platform/core/Log.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

// On text that is all blanks the first erase gets npos and empties the string; the second then
// starts at npos + 1, which wraps to 0, and has nothing left to remove.
std::string Trim(std::string s) {
    const char* space = " \t\r\n";
    s.erase(0, s.find_first_not_of(space));
    s.erase(s.find_last_not_of(space) + 1);
    return s;
}

// A file that cannot be opened gives the same empty string as an empty file; a caller that must
// tell them apart has to look for the file itself.
std::string ReadFirstLine(const fs::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return Trim(line);
}

// A static inside the function exists from its first use, whatever the order of initialisation
// elsewhere. An empty path means "not set".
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
        // Eight digits and the terminator. The zero padding gives four parts of equal width, 32
        // characters in all, which LooksLikeIdentifier accepts when the file is read back.
        char part[9];
        std::snprintf(part, sizeof part, "%08x", static_cast<unsigned>(entropy()));
        out << part;
    }
    return out.str();
}

}  // namespace

std::string SystemInfo::deviceModel() {
    return deviceModelFrom("/sys/class/dmi/id", "/proc/device-tree/model");
}

std::string SystemInfo::deviceModelFrom(const fs::path& dmiFolder,
                                        const fs::path& deviceTreeModel) {
    auto firmwareText = [](const fs::path& file) {
        std::string text = ReadFirstLine(file);
        // The device tree ends its text with a NUL.
        text.erase(std::find(text.begin(), text.end(), '\0'), text.end());
        std::string lower;
        for (char c : text)
            lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        for (const char* placeholder :
             {"to be filled by o.e.m.", "default string", "system product name",
              "system manufacturer", "not specified", "not applicable", "none"}) {
            if (lower == placeholder) return std::string();
        }
        // Trimmed a second time because blanks in front of the NUL were out of reach of the Trim
        // in ReadFirstLine.
        return Trim(text);
    };
    // The outer Trim drops the joining space when one half is missing, and leaves an empty string
    // when both are, which sends the search on to the device tree.
    std::string model = Trim(firmwareText(dmiFolder / "sys_vendor") + " " +
                             firmwareText(dmiFolder / "product_name"));
    if (model.empty()) model = firmwareText(deviceTreeModel);
    if (!model.empty()) return model;
    utsname names{};
    return uname(&names) == 0 ? std::string("unknown ") + names.machine : "unknown";
}

std::string SystemInfo::operatingSystem() {
    return operatingSystemFrom({"/etc/os-release", "/usr/lib/os-release"});
}

std::string SystemInfo::operatingSystemFrom(const std::vector<fs::path>& osRelease) {
    std::string text = "Linux";
    utsname names{};
    if (uname(&names) == 0) text = std::string(names.sysname) + " " + names.release;
    for (const fs::path& file : osRelease) {
        std::ifstream release(file);
        if (!release) continue;
        for (std::string line; std::getline(release, line);) {
            if (!line.starts_with("PRETTY_NAME=")) continue;
            // 12 is the length of "PRETTY_NAME=". The quotes go only as a pair, so both "Debian"
            // in quotes and a bare Debian end up as Debian.
            std::string name = line.substr(12);
            if (name.size() >= 2 && name.front() == '"' && name.back() == '"')
                name = name.substr(1, name.size() - 2);
            if (!name.empty()) text += " " + name;
            break;
        }
        // The first file that opens settles the matter, even without a PRETTY_NAME line; the next
        // path is tried only when this one cannot be opened.
        break;
    }
    return text;
}

std::string SystemInfo::locale() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (!value || !*value) continue;
        std::string name = value;
        // A mark that is absent gives npos, the largest value, so min picks the earlier mark or
        // keeps the whole name. "C.UTF-8" becomes "C" here and so counts as no locale.
        name = name.substr(0, std::min(name.find('.'), name.find('@')));
        return name == "C" || name == "POSIX" ? std::string() : name;
    }
    return {};
}

std::vector<std::array<uint8_t, 4>> SystemInfo::hostNameIpv4Addresses() {
    char host[256] = {};
    // The last byte is held back, so the zeroed buffer stays terminated even when the name is cut
    // to fit.
    if (gethostname(host, sizeof host - 1) != 0 || !*host) return {};
    // The lookup runs on a thread of its own that may outlive this call; what it finds
    // comes back through the shared slot.
    struct Slot {
        std::mutex lock;
        std::condition_variable done;
        bool finished = false;
        std::vector<std::array<uint8_t, 4>> found;
    };
    // The thread captures this pointer by value and keeps the slot alive after a timeout. The host
    // name is copied too, because the array is on this call's stack.
    auto slot = std::make_shared<Slot>();
    std::thread([slot, name = std::string(host)] {
        addrinfo hints{};
        hints.ai_family = AF_INET;
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* list = nullptr;
        std::vector<std::array<uint8_t, 4>> found;
        if (getaddrinfo(name.c_str(), nullptr, &hints, &list) == 0) {
            for (addrinfo* it = list; it; it = it->ai_next) {
                const auto* in = reinterpret_cast<const sockaddr_in*>(it->ai_addr);
                std::array<uint8_t, 4> octets{};
                std::memcpy(octets.data(), &in->sin_addr.s_addr, 4);
                if (std::find(found.begin(), found.end(), octets) == found.end())
                    found.push_back(octets);
            }
            freeaddrinfo(list);
        }
        // The lock is taken only after the lookup. Held during it, it would keep the caller from
        // waking up at its timeout.
        std::lock_guard guard(slot->lock);
        slot->found = std::move(found);
        slot->finished = true;
        slot->done.notify_all();
    }).detach();
    std::unique_lock guard(slot->lock);
    // The predicate covers a lookup that finished before the wait began, and spurious wake-ups.
    // After a timeout found is still empty, and the lock is held again while it is copied out.
    slot->done.wait_for(guard, std::chrono::seconds(1), [&] { return slot->finished; });
    return slot->found;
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
    // A folder that already exists is not an error, so dataFolder can come through here on each
    // call.
    fs::create_directories(p, ec);
    if (ec || !fs::is_directory(p)) {
        error = "cannot create the data folder " + p.string() + ": " + ec.message();
        return "";
    }
    // Made absolute so that the result still names the same folder after a change of working
    // directory.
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
        // The inner scope closes the stream, and so flushes it, before the rename puts the file in
        // place.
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
        // An interface may have no address at all, so the null test has to come before the family
        // is read.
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
