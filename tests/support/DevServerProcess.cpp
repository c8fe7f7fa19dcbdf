/*
 * Starts the dev server as a child process, learns its port from the first line it prints, and
 * stops it again. The constructor returns only when the port is known, so Url() is usable straight
 * away.
 */
#include "support/DevServerProcess.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

extern char** environ;

namespace testsupport {

DevServerProcess::DevServerProcess(const std::filesystem::path& db,
                                   std::vector<std::string> extra) {
#ifndef RONDAFEL_DEVSERVER
    throw std::runtime_error("this test executable was built without the dev server");
#else
    std::vector<std::string> args{RONDAFEL_DEVSERVER, "--port", "0", "--db", db.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    // argv points into the strings of `args`, so `args` must not change from here until the spawn.
    // The list ends with a null pointer, as posix_spawn requires.
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    int out[2];
    if (pipe(out) != 0) throw std::runtime_error("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const int rc = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // With the parent's copy of the write end closed, read() returns 0 once the child has gone,
    // instead of waiting on.
    close(out[1]);
    if (rc != 0) {
        close(out[0]);
        throw std::runtime_error("cannot start " + args[0]);
    }
    // The first line is "listening on http://127.0.0.1:PORT".
    std::string line;
    pollfd p{out[0], POLLIN, 0};
    while (line.find('\n') == std::string::npos && poll(&p, 1, 20000) > 0) {
        char buffer[256];
        const ssize_t n = read(out[0], buffer, sizeof buffer);
        if (n <= 0) break;
        line.append(buffer, static_cast<size_t>(n));
    }
    close(out[0]);
    const auto colon = line.rfind(':');
    if (line.find("listening on") == std::string::npos || colon == std::string::npos) {
        // A constructor that throws gets no destructor call, so the child has to be stopped here.
        Stop();
        throw std::runtime_error("dev server did not start: " + line);
    }
    port_ = std::stoi(line.substr(colon + 1));
#endif
}

DevServerProcess::~DevServerProcess() {
    Stop();
}

std::string DevServerProcess::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

int DevServerProcess::Stop() {
    // Makes a second call harmless: after an explicit Stop() the destructor finds pid_ at -1.
    if (pid_ <= 0) return -1;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace testsupport
