/*
 * Runs the gateway as a child process and keeps what it prints. Launch() spawns it and starts a
 * reader thread that appends to `output` under `lock`, while the launching thread scans that text
 * for the listening addresses. Stop() ends the process first, then the thread, then the pipe.
 */
#include "support/GatewayProcess.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <sstream>
#include <stdexcept>

#include "framework/net/NetworkHelper.h"

extern char** environ;

namespace testsupport {

std::string GatewayProcess::BinaryPath() {
    // Takes the gateway from the folder of the main binary. Without a slash, rfind gives npos,
    // which plus 1 wraps to 0, leaving a bare file name.
    const std::string rondafel = RONDAFEL_BINARY;
    return rondafel.substr(0, rondafel.rfind('/') + 1) + "rondafel-gateway";
}

std::string GatewayProcess::LoopbackHost() {
    static std::atomic<int> counter{0};
    const int n = counter++;
    const int p = static_cast<int>(getpid());
    return "127." + std::to_string(1 + p % 250) + "." + std::to_string((p / 250) % 250) + "." +
           std::to_string(2 + n % 250);
}

GatewayProcess::GatewayProcess(int listeners, std::vector<std::string> extra, uint16_t port) {
    for (int attempt = 0; attempt < 5; ++attempt) {
        if (Launch(listeners, extra, port)) return;
        // Read before the next Launch() clears it, so that the exception can show what the gateway
        // said.
        const std::string out = Output();
        // Also joins the reader thread; assigning a new thread to one still joinable would end the
        // program.
        Stop();
        // With port 0 one failure is final. A fixed port gets up to five tries, each on a new
        // address from LoopbackHost().
        if (port == 0 || attempt == 4) throw std::runtime_error("gateway did not start: " + out);
    }
}

bool GatewayProcess::Launch(int listeners, const std::vector<std::string>& extra, uint16_t port) {
    host = LoopbackHost();
    {
        std::lock_guard guard(lock);
        output.clear();
    }
    std::vector<std::string> args = {BinaryPath(), "--quiet"};
    for (int i = 0; i < listeners; ++i) {
        args.push_back("--listen");
        args.push_back(host + ":" + std::to_string(port));
    }
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    // Its errors too: a test may look for what the gateway refused and why.
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // Only the child may hold the write end now, so that the reader sees the end of the output
    // when the child exits.
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        pid = -1;
        throw std::runtime_error("cannot start " + args[0]);
    }
    outFd = fds[0];
    // Draining the pipe all the time also keeps the gateway from blocking on a full one.
    reader = std::thread([this] {
        char buf[4096];
        for (;;) {
            const ssize_t n = read(outFd, buf, sizeof buf);
            if (n <= 0) return;
            std::lock_guard guard(lock);
            output.append(buf, static_cast<size_t>(n));
        }
    });
    // One "listening ADDRESS:PORT" line per listener; a server that exits has failed.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        // Each pass scans the whole output afresh, so a line that arrived in pieces is found on a
        // later pass.
        std::vector<platform::IPEndPoint> found;
        {
            std::lock_guard guard(lock);
            std::istringstream in(output);
            std::string word, address;
            while (in >> word) {
                if (word == "listening" && in >> address) {
                    if (auto ep = LumBasic::Net::NetworkHelper::ToIPEndPoint(address)) {
                        found.push_back(*ep);
                    }
                }
            }
        }
        if (static_cast<int>(found.size()) >= listeners) {
            endpoints = found;
            return true;
        }
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            // waitpid has reaped the child, so its id may be reused; -1 keeps Stop() from
            // signalling another process.
            pid = -1;
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

GatewayProcess::~GatewayProcess() {
    Stop();
}

void GatewayProcess::Stop() {
    if (pid > 0) {
        kill(pid, SIGTERM);
        int status = 0;
        // Allows 300 waits of 10 ms, about 3 s, for a normal exit before SIGKILL.
        for (int i = 0; i < 300 && waitpid(pid, &status, WNOHANG) == 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // If the loop has already reaped the child, this returns -1 rather than 0 and the kill is
        // skipped.
        if (waitpid(pid, &status, WNOHANG) == 0) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
        }
        pid = -1;
    }
    // The join comes before the close, so the reader never reads from a descriptor that has been
    // closed or reused.
    if (reader.joinable()) reader.join();
    if (outFd >= 0) close(outFd);
    outFd = -1;
}

std::string GatewayProcess::Output() const {
    std::lock_guard guard(lock);
    return output;
}

bool GatewayProcess::WaitForLine(const std::string& text, std::chrono::milliseconds timeout) const {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // Looks at least once, even with a zero timeout, and at all output so far, so text printed
    // before the call counts.
    do {
        if (Output().find(text) != std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    } while (std::chrono::steady_clock::now() < deadline);
    return false;
}

}  // namespace testsupport
