/*
 * Turns a text script into input. A startup step loads the file named in the options into a shared
 * slot, an engine installer copies its commands into a runner, and a hook calls Step in the input
 * phase. Step walks the commands with pc_, and an open waitUntil_ or hold_ has to finish before
 * the command at pc_ runs. Fail moves pc_ to the end and quits with the script's exit code, so a
 * failed run counts as finished, and EndOfRunCode reports just those runs that stopped with
 * commands left.
 */
#include "platform/app/ScriptRunner.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <unordered_map>

#include "platform/app/Application.h"
#include "platform/app/InputRouter.h"
#include "platform/app/Replay.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/UILayout.h"
#include "platform/ui/UIScene.h"

namespace platform {
namespace {
// Scripted pointers use their own id so a person's mouse does not disturb them.
constexpr int kScriptPointer = 90;

struct Loaded {
    std::string file;
    std::vector<ScriptRunner::Command> commands;
};
// The runner of the current engine, asked at the end of the run whether it got through.
std::weak_ptr<ScriptRunner>& LiveRunner() {
    // Weak, because the hook's lambda owns the runner. Once the hook is destroyed, lock() gives
    // null and EndOfRunCode answers kExitOk, so it has to be asked while the hook still exists.
    static std::weak_ptr<ScriptRunner> runner;
    return runner;
}
std::unique_ptr<Loaded>& LoadedScript() {
    static std::unique_ptr<Loaded> s;
    return s;
}

[[maybe_unused]] const bool installed = Engine::AddInstaller([](Engine& e) {
    auto& loaded = LoadedScript();
    // An empty slot means no script, and the engine gets no hook. The commands are copied, so the
    // slot stays filled for a further engine until Unload.
    if (!loaded) return;
    auto runner = std::make_shared<ScriptRunner>(loaded->file, loaded->commands, true);
    LiveRunner() = runner;
    // Before the UI handles the frame's input, so a click lands in the same frame.
    e.AddHook(
        FramePhase::Input, [runner] { runner->Step(); }, -100);
});

// The script is read before the first scene; a broken one ends the run at once.
[[maybe_unused]] const bool startup = [] {
    Application::AddStartupStep([](const AppOptions& o) {
        if (o.script.empty()) return 0;
        std::string error;
        if (!ScriptRunner::Load(o.script, error)) {
            Log::Error("script " + error);
            return Application::kExitScript;
        }
        return 0;
    });
    Application::AddShutdownStep([] { ScriptRunner::Unload(); });
    return true;
}();

// Number of arguments each verb takes. The 0 for "text" is not enforced, since Parse exempts that
// verb and takes the raw rest of the line.
const std::map<std::string, size_t>& Arity() {
    static const std::map<std::string, size_t> a = {{"wait", 1},   {"click", 1}, {"drag", 4},
                                                    {"key", 2},    {"text", 0},  {"screenshot", 1},
                                                    {"expect", 1}, {"quit", 0},  {"pad", 1}};
    return a;
}

// A finite number, whole text; a pointer offset must also fit the float it is used as.
bool ParseNumber(const std::string& s, bool asFloat, double& out) {
    try {
        size_t used = 0;
        out = std::stod(s, &used);
        // stod stops at the first character it cannot use: "1.5s" gives 1.5 with used = 3 of 4 and
        // is refused. It also accepts "inf" and "nan", hence isfinite. Words and overflowing
        // values throw and end as false below.
        if (used != s.size() || !std::isfinite(out)) return false;
        return !asFloat || std::abs(out) <= std::numeric_limits<float>::max();
    } catch (...) {
        return false;
    }
}

void Match(GameObject* g, const std::vector<std::string>& parts, size_t i, GameObject*& found) {
    if (found || i >= parts.size()) return;
    const std::string& p = parts[i];
    if (p == "**") {
        // Zero levels here, or one more level and still inside the "**".
        Match(g, parts, i + 1, found);
        for (auto& c : g->children())
            Match(c.get(), parts, i, found);
        return;
    }
    if (g->name() != p) return;
    if (i + 1 == parts.size()) {
        found = g;
        return;
    }
    for (auto& c : g->children())
        Match(c.get(), parts, i + 1, found);
}

GameObject* WalkPath(const std::string& path) {
    std::vector<std::string> parts;
    std::stringstream ss(path);
    std::string p;
    // Empty segments are dropped, so "/Canvas//start" is the same path as "Canvas/start".
    while (std::getline(ss, p, '/'))
        if (!p.empty()) parts.push_back(p);
    if (parts.empty()) return nullptr;
    GameObject* found = nullptr;
    for (GameObject* root : Scene::Roots())
        Match(root, parts, 0, found);
    return found;
}
}  // namespace

// `out` is cleared first, and after a failure it still holds the commands before the bad line.
// Blank and comment lines are counted too, so the number in an error matches the file.
bool ScriptRunner::Parse(const std::string& text, std::vector<Command>& out, std::string& error) {
    std::istringstream in(text);
    std::string line;
    int n = 0;
    out.clear();
    while (std::getline(in, line)) {
        ++n;
        // With CRLF line ends, getline leaves the '\r', which would otherwise become part of the
        // string a "text" command types.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream ls(line);
        Command c;
        c.line = n;
        if (!(ls >> c.verb) || c.verb[0] == '#') continue;
        auto arity = Arity().find(c.verb);
        if (arity == Arity().end()) {
            error = std::to_string(n) + ": unknown command \"" + c.verb + "\"";
            return false;
        }
        // The verb is the first word, so its first occurrence in the line is the verb itself.
        // Cutting from the raw line keeps the spacing: "text a  b" has rest "a  b" while args are
        // "a" and "b".
        size_t start = line.find(c.verb) + c.verb.size();
        size_t restAt = line.find_first_not_of(" \t", start);
        if (restAt != std::string::npos) c.rest = line.substr(restAt);
        std::string a;
        while (ls >> a)
            c.args.push_back(a);
        if (c.verb != "text" && c.args.size() != arity->second) {
            error = std::to_string(n) + ": " + c.verb + " takes " + std::to_string(arity->second) +
                    " argument(s)";
            return false;
        }
        // Kept parallel to args, so both share an index: "drag P 10 -20 0.5" gives numbers {0, 10,
        // -20, 0.5}.
        c.numbers.assign(c.args.size(), 0.0);
        for (size_t i = 0; i < c.args.size(); ++i) {
            bool numeric =
                (c.verb == "wait") || (c.verb == "drag" && i >= 1) || (c.verb == "key" && i == 1);
            // Among the numeric arguments, the last one is a time in seconds and may not be
            // negative. The drag offsets before it may be, but they must fit a float because
            // Execute casts them.
            bool duration = c.verb == "wait" || i == c.args.size() - 1;
            if (numeric && (!ParseNumber(c.args[i], !duration, c.numbers[i]) ||
                            (duration && c.numbers[i] < 0))) {
                error = std::to_string(n) + ": \"" + c.args[i] + "\" is not a valid number";
                return false;
            }
        }
        out.push_back(std::move(c));
    }
    return true;
}

bool ScriptRunner::Load(const std::string& file, std::string& error) {
    std::error_code ec;
    // On Linux a folder can be opened like a file and would then pass as an empty script. With
    // `ec` the check does not throw, and a missing file falls through to the open below.
    if (std::filesystem::is_directory(file, ec)) {
        error = file + ": is a folder, not a script";
        return false;
    }
    std::ifstream in(file);
    if (!in) {
        error = file + ": cannot be read";
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    auto loaded = std::make_unique<Loaded>();
    loaded->file = file;
    if (!Parse(ss.str(), loaded->commands, error)) {
        error = file + ":" + error;
        return false;
    }
    // Replaced after a successful parse, so a failed load leaves an earlier script in place.
    LoadedScript() = std::move(loaded);
    return true;
}

void ScriptRunner::Unload() {
    LoadedScript().reset();
}

GameObject* ScriptRunner::FindPath(const std::string& path) {
    // Bot matches ask for the same few buttons every frame: an answer holds until the scene
    // changes.
    struct Answer {
        uint64_t revision = 0;
        GameObject* found = nullptr;
    };
    static std::unordered_map<std::string, Answer> answers;
    Answer& answer = answers[path];
    // A miss is remembered as well, as a null answer. An answer is as fresh as Scene::revision():
    // a change that leaves that number alone is not noticed here.
    if (answer.revision != Scene::revision()) answer = {Scene::revision(), WalkPath(path)};
    return answer.found;
}

ScriptRunner::ScriptRunner(std::string file, std::vector<Command> commands, bool player)
    : file_(std::move(file)), commands_(std::move(commands)), player_(player) {}

// A wait moves pc_ on when it starts, so a run that ends during a final wait counts as finished. A
// drag or key moves it on at release, so a run that ends while one is held is reported.
int ScriptRunner::EndOfRunCode() {
    auto runner = LiveRunner().lock();
    if (!runner || runner->finished()) return Application::kExitOk;
    const Command& c = runner->commands_[runner->pc_];
    Log::Error("script " + runner->file_ + ":" + std::to_string(c.line) +
               ": the game ended before this command");
    return Application::kExitScript;
}

void ScriptRunner::Fail(const Command& c, const std::string& message) {
    std::string text = file_ + ":" + std::to_string(c.line) + ": " + message;
    Log::Error("script " + text);
    // Makes Step stop and finished() true. It does not leave the caller, which still has to
    // return.
    pc_ = commands_.size();
    hold_.reset();
    Application::Quit(Application::kExitScript);
}

// Null means Fail has already run, so callers just return.
GameObject* ScriptRunner::Target(const Command& c, bool needActive) {
    GameObject* g = FindPath(c.args[0]);
    if (!g) {
        Fail(c, "no object at \"" + c.args[0] + "\"");
        return nullptr;
    }
    if (needActive && !g->activeInHierarchy()) {
        Fail(c, "\"" + c.args[0] + "\" is not active");
        return nullptr;
    }
    return g;
}

// The centre of the object's rectangle, provided a touch there reaches the object (or
// something inside it) and not a graphic over it.
std::optional<Vec2> ScriptRunner::ClickPoint(const Command& c, GameObject* g) {
    UIRect frame;
    // Called for its result alone: the point comes from ScreenRect, and `frame` is not read.
    if (!UILayout::Compute(*g->transform(), frame)) {
        Fail(c, "\"" + c.args[0] + "\" is not on a canvas");
        return std::nullopt;
    }
    Vec2 center = UILayout::ScreenRect(*g->transform()).center();
    RaycastResult hit = UIScene::Raycast(center);
    if (!hit.gameObject) {
        Fail(c, "nothing to touch at the centre of \"" + c.args[0] + "\"");
        return std::nullopt;
    }
    if (hit.gameObject != g && !hit.gameObject->transform()->IsChildOf(g->transform())) {
        Fail(c, "\"" + c.args[0] + "\" is covered by \"" + hit.gameObject->name() + "\"");
        return std::nullopt;
    }
    return center;
}

void ScriptRunner::Step() {
    // Stays alive until Step returns, so it spans the input calls made below.
    std::optional<Replay::GameInput> own;
    if (!player_) own.emplace();
    double now = Time::realtimeSinceStartupAsDouble();
    while (pc_ < commands_.size()) {
        // Negative means no wait is open. "wait 0" still ends the current step, and the next one
        // goes on.
        if (waitUntil_ >= 0) {
            if (now < waitUntil_) return;
            waitUntil_ = -1;
        }
        if (hold_) {
            // Progress from 0 to 1. With start 10, end 12 and now 10.5, k is 0.25, and a drag of
            // 100 pixels stands at 25. A zero-length hold goes straight to 1 instead of dividing
            // by zero, and the min keeps a late frame from overshooting the end point.
            float k = hold_->end > hold_->start
                          ? static_cast<float>(
                                std::min(1.0, (now - hold_->start) / (hold_->end - hold_->start)))
                          : 1.0f;
            if (hold_->drag) {
                Vec2 p = hold_->from + hold_->delta * k;
                if (k >= 1)
                    InputRouter::PointerUp(kScriptPointer, p);
                else
                    InputRouter::PointerMove(kScriptPointer, p);
            } else if (k >= 1) {
                InputRouter::KeyUp(hold_->key);
            }
            if (k < 1) return;
            // Drags and keys move pc_ on here, not in Execute. The return gives the release a
            // frame to take effect before the next command.
            hold_.reset();
            ++pc_;
            return;
        }
        if (!Execute(commands_[pc_])) return;
    }
}

// Runs one command; true when the next may run in this same frame.
bool ScriptRunner::Execute(const Command& c) {
    double now = Time::realtimeSinceStartupAsDouble();
    const std::string& v = c.verb;
    // Noted once per command, before it acts. A long drag or key is not noted again, because Step
    // deals with hold_ before it gets to Execute.
    Replay::Input({ReplayEvent::Kind::Script, c.line, 0, 0, 0,
                   c.rest.empty() ? c.verb : c.verb + " " + c.rest});
    if (v == "wait") {
        waitUntil_ = now + c.numbers[0];
        ++pc_;
        return false;
    }
    if (v == "click" || v == "drag") {
        GameObject* g = Target(c, true);
        if (!g) return false;
        auto p = ClickPoint(c, g);
        if (!p) return false;
        InputRouter::PointerDown(kScriptPointer, *p);
        if (v == "click") {
            InputRouter::PointerUp(kScriptPointer, *p);
            ++pc_;
            return false;  // what the click opens appears before the next command
        }
        // Filled by position, in the order of Hold's fields: drag, start, end, from, delta, key.
        // pc_ stays on this command until Step releases the pointer.
        hold_ = Hold{true,
                     now,
                     now + c.numbers[3],
                     *p,
                     {static_cast<float>(c.numbers[1]), static_cast<float>(c.numbers[2])},
                     {}};
        return false;
    }
    // The key goes up in a later Step, so even "key NAME 0" is held until the next one.
    if (v == "key") {
        InputRouter::KeyDown(c.args[0]);
        hold_ = Hold{false, now, now + c.numbers[1], {}, {}, c.args[0]};
        return false;
    }
    if (v == "pad") {
        InputRouter::GamepadButton(c.args[0], true);
        InputRouter::GamepadButton(c.args[0], false);
        ++pc_;
        return false;
    }
    if (v == "text") {
        // Uses rest rather than args, so repeated spaces survive.
        InputRouter::Text(c.rest);
        ++pc_;
        return false;
    }
    if (v == "screenshot") {
        RenderSystem::RequestScreenshot(c.args[0]);
        ++pc_;
        return false;
    }
    if (v == "expect") {
        // Asks for inactive objects too, so that the message below can speak of the expectation. A
        // met expect is the one command that returns true, so several in a row are checked in one
        // frame.
        GameObject* g = Target(c, false);
        if (!g) return false;
        if (!g->activeInHierarchy()) {
            Fail(c, "expected \"" + c.args[0] + "\" to be active");
            return false;
        }
        ++pc_;
        return true;
    }
    if (v == "quit") {
        // Moved on before quitting, so a script whose last command is "quit" counts as finished.
        ++pc_;
        Application::Quit(Application::kExitOk);
        return false;
    }
    // Parse refuses unknown verbs, so this catches commands handed straight to the constructor, or
    // a verb added to Arity without a branch here.
    Fail(c, "unknown command \"" + v + "\"");
    return false;
}

}  // namespace platform
