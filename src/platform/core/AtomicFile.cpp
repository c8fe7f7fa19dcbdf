/*
 * Writes the contents to a temporary file, flushes it to storage and renames it over the target. A
 * failure before the rename removes the temporary file and reports the reason.
 */
#include "platform/core/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace platform {

bool WriteFileAtomically(const std::string& file, std::string_view contents, std::string& error) {
    auto fail = [&](const std::string& reason) {
        error = "cannot write " + file + ": " + reason;
        return false;
    };
    if (file.empty()) return fail("no file name");
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec)) return fail("it is a folder");
    // The same folder keeps the rename within one file system, and the process id keeps two
    // processes from sharing a temporary file.
    const std::string temp = file + ".tmp-" + std::to_string(::getpid());
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail(std::strerror(errno));
    size_t done = 0;
    while (done < contents.size()) {
        ssize_t n = ::write(fd, contents.data() + done, contents.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // A write of 0 bytes sets no errno and would loop forever, so it counts as an I/O error.
        if (n <= 0) {
            // Taken before close and unlink, which may overwrite errno.
            std::string reason = std::strerror(n < 0 ? errno : EIO);
            ::close(fd);
            ::unlink(temp.c_str());
            return fail(reason);
        }
        done += static_cast<size_t>(n);
    }
    const bool synced = ::fsync(fd) == 0;
    std::string reason = synced ? "" : std::strerror(errno);
    // An fsync error came first and is the one kept.
    if (::close(fd) != 0 && synced) reason = std::strerror(errno);
    if (!reason.empty()) {
        ::unlink(temp.c_str());
        return fail(reason);
    }
    if (std::rename(temp.c_str(), file.c_str()) != 0) {
        std::string reason = std::strerror(errno);
        ::unlink(temp.c_str());
        return fail(reason);
    }
    return true;
}

}  // namespace platform
