#pragma once
// --version for the game and its tools: "rondafel 0.17.0 (commit 1a2b3c4d5e6f)", the commit
// left out where the build did not know it.
#include <string>

#include "CliConventions.h"
#include "platform/app/BuildCommit.h"
#include "platform/app/BuildVersion.h"

namespace cmdline {

inline std::string VersionText(const std::string& program) {
    std::string text = program + " " + platform::kBuildVersion;
    if (*platform::kBuildCommit) text += std::string(" (commit ") + platform::kBuildCommit + ")";
    return text;
}

// The program's name in its messages and --version.
inline void Conventions(CLI::App& app, const std::string& program) {
    app.name(program);
    app.set_version_flag("--version", VersionText(program), "print the version and exit");
}

}  // namespace cmdline
