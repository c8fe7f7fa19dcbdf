#pragma once
// Scripted input (--script FILE), for runs that must play alike and for looking at screens:
// one command a line, run between frames through the same input path as a person's touches.
//   wait SECONDS            click PATH             drag PATH DX DY SECONDS
//   key NAME SECONDS        text STRING            screenshot FILE
//   expect PATH             quit                   pad BUTTON
// PATH goes from a scene root by object names; a "**" segment matches any depth. A
// drag moves DX, DY screen pixels (y up) over SECONDS; wait and hold times are real
// seconds (virtual ones headless), so a paused game does not stall the script. pad presses
// and releases a gamepad button ("a", "b", "dpup", ...).
// Blank lines and lines starting with '#' are skipped. An unknown command, a missing
// object or a failed expect ends the run with Application::kExitScript and a message
// naming the line; so does a run that ends (the game's own quit) before the last command.
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace platform {

class GameObject;

class ScriptRunner {
public:
    struct Command {
        int line = 0;
        std::string verb;
        std::vector<std::string> args;
        std::string rest;  // everything after the verb (text)
        // The numeric arguments as checked at parse time (0 for the others).
        std::vector<double> numbers;
    };
    // Parses a script; false with `error` ("LINE: message") when a line is malformed.
    static bool Parse(const std::string& text, std::vector<Command>& out, std::string& error);
    // Loads the script the next Engine runs; false with `error` when it cannot be read.
    static bool Load(const std::string& file, std::string& error);
    static void Unload();
    bool finished() const { return pc_ >= commands_.size(); }
    // At the end of the run: kExitScript (logged with the line) when the script of the run
    // has commands left, else kExitOk.
    static int EndOfRunCode();

    // An object by path from the scene roots ("Canvas/**/gameStartBtn"), inactive ones
    // included; nullptr when none matches.
    static GameObject* FindPath(const std::string& path);

    // `player`: the input stands for a person's (the --script file), so a recorded run
    // notes it and a replay feeds it from the file; otherwise it is the game's own (the bot
    // matches' presses) and happens again in a replay by itself.
    ScriptRunner(std::string file, std::vector<Command> commands, bool player = false);
    // Runs commands until one waits for a later frame (the Input phase of each frame).
    void Step();

private:
    bool Execute(const Command& c);
    void Fail(const Command& c, const std::string& message);
    GameObject* Target(const Command& c, bool needActive);
    std::optional<Vec2> ClickPoint(const Command& c, GameObject* g);

    std::string file_;
    std::vector<Command> commands_;
    bool player_ = false;
    size_t pc_ = 0;
    double waitUntil_ = -1;
    // A drag or a held key in progress.
    struct Hold {
        bool drag = false;
        double start = 0, end = 0;
        Vec2 from, delta;
        std::string key;
    };
    std::optional<Hold> hold_;
};

}  // namespace platform
