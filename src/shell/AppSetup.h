#pragma once
// The shell's part of the command line and what must happen before the application runs:
// the endpoint settings and the log file.
#include <string>

#include "foundation/CommandLine.h"
#include "platform/app/AppOptions.h"

namespace shell {

struct ShellOptions {
    std::string startModule;  // empty: the root game
    std::string ads;          // behaviour of the simulated advertising networks
    std::string dumpData;     // DataCenter texts and numbers written here at exit
    bool stateLog = false;    // the log file in the XDG state folder (--log)
};

void AddOptions(CommandLine& cli, ShellOptions& options);
// 0 when every value is one the shell takes; otherwise 2, the refusal said on stderr. Asks
// nothing of the machine, so it runs before any other preparation.
int Validate(const ShellOptions& shellOptions);
// Without --data-dir, a fresh data folder of the run's own (for `purpose`, named in the
// error), removed at the end; 0, or the exit code when it cannot be made.
int UseScratchDataDir(platform::AppOptions& options, const char* purpose);
// 0 when the run can start; otherwise the exit code (a malformed settings file is 2).
int Prepare(platform::AppOptions& options, const ShellOptions& shellOptions);

}  // namespace shell
