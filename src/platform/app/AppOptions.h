#pragma once
// What the command line asked of the application.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct AppOptions {
    bool headless = false;
    std::string dataDir;     // empty: $XDG_DATA_HOME/rondafel or ~/.local/share/rondafel
    std::string configFile;  // empty: rondafel.json in the data folder
    std::optional<uint32_t> seed;
    long frames = -1;     // quit after this many frames
    double seconds = -1;  // quit after this much game time
    float fixedDt = 1.0f / 60.0f;
    bool realtime = false;  // pace a headless run to the wall clock
    // A windowed run whose frames each advance game time by fixedDt (paced to the wall
    // clock as far as the machine allows), so a seed replays the same frames.
    bool fixedStepWindowed = false;
    std::string date;  // start of the headless virtual clock ("2026-12-22 10:00:00")
    std::string dumpScene;
    std::string logFile;
    std::string startScene = "Main";
    int windowWidth = 540;
    int windowHeight = 960;
    bool fullscreen = false;
    // Per frame, the main thread's work (events, the frame, the hand-over to the screen;
    // not the wait for the next frame's turn) written here at exit.
    std::string frameTimes;
    std::string screenshot;    // write this frame as PNG
    int screenshotFrame = 60;  // frame number of --screenshot
    std::string script;        // scripted input
    int restoreSave = 0;       // put backup N in place of the save and end (0: play)
    std::string record;        // write a replay of the run here
    std::string replay;        // play this replay back (Replay::Load has read it)
    // The command-line options that change play, as given; a replay file keeps them.
    std::vector<std::string> playArgs;
};

}  // namespace platform
