#pragma once
// The bot harness's part of the command line: bot matches, the frame-rate overlay and the
// window layout check, added to the arena game's module when it starts.
#include <string>

#include "foundation/CommandLine.h"
#include "platform/app/AppOptions.h"

namespace Korvo::Rondafel::Autoplay {

struct Options {
    // Bot matches: --autoplay --matches N --report FILE [--dump-ai] [--map M]
    // [--autoplay-video] [--autoplay-idle], windowed or headless with --headless.
    bool autoplay = false;
    bool autoplayVideo = false;
    bool autoplayIdle = false;
    int matches = 1;
    std::string report;
    bool dumpAi = false;
    int map = -1;
    bool showFps = false;  // the frame-rate overlay
    // --ui-lint [--ui-lint-shots DIR]: every window's layout checked in turn.
    bool uiLint = false;
    std::string uiLintShots;
};

void AddOptions(CommandLine& cli, Options& options);
// 0 when the run can start; otherwise the exit code.
int Prepare(platform::AppOptions& options, const Options& autoplayOptions);

}  // namespace Korvo::Rondafel::Autoplay
