/*
 * Records a run frame by frame, or plays a recorded one back in place of live input. One Session
 * holds either a writer or a reader, and which of them is set decides what each call does; without
 * a session the calls let the run go on untouched. A frame goes through BeginFrame, AfterEvents
 * and EndFrame in that order, while Input is the gate that input passes through. Adverts and web
 * answers travel by hooks that are set along with the session, and Finish ends both.
 */
#include "platform/app/Replay.h"

#include "platform/ads/AdNetworks.h"
#include "platform/app/Application.h"
#include "platform/app/InputRouter.h"
#include "platform/app/ReplayReader.h"
#include "platform/app/ReplayWriter.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/web/WebRequests.h"

namespace platform {

struct Replay::Session {
    std::unique_ptr<ReplayWriter> writer;
    std::unique_ptr<ReplayReader> reader;
    size_t next = 0;                        // the frame a replay plays next
    const ReplayFrame* frame = nullptr;     // ... and the one it plays now
    bool feeding = false;                   // the replay is feeding its recorded input
    // Starting from 0 by 0 makes the first real size count as a change, so it gets noted.
    int screenWidth = 0, screenHeight = 0;  // the drawable size last noted
};

std::unique_ptr<Replay::Session>& Replay::session() {
    static std::unique_ptr<Session> s;
    return s;
}

namespace {
// The web answers of the frame a replay plays now.
std::vector<WebAnswer> FrameWebAnswers() {
    std::vector<WebAnswer> answers;
    if (const auto* events = Replay::FrameEvents())
        for (const ReplayEvent& e : *events)
            if (e.kind == ReplayEvent::Kind::WebAnswer)
                answers.push_back({static_cast<uint64_t>(e.a), static_cast<WebRequest::Result>(e.b),
                                   e.text, e.status, e.url, e.tooLarge,
                                   std::vector<uint8_t>(e.body.begin(), e.body.end())});
    return answers;
}

// Must agree with FrameWebAnswers, which unpacks the same fields: a is the request, b the result
// and text the error.
void NoteWebAnswer(const WebAnswer& answer) {
    ReplayEvent e{ReplayEvent::Kind::WebAnswer,
                  static_cast<int>(answer.request),
                  static_cast<int>(answer.result),
                  0,
                  0,
                  answer.error};
    e.status = answer.status;
    e.tooLarge = answer.tooLarge;
    e.url = answer.url;
    e.body.assign(answer.body.begin(), answer.body.end());
    Replay::Input(e);
}

// The services whose answers come from outside the game hear from the replay while one is
// recorded or played: a recording notes what they delivered in each frame, a replay hands
// them the same again. Without a replay they are unhooked.
enum class Hooks { None, Record, Play };
void HookServices(Hooks hooks) {
    AdNetworks::SetDeliveryHook({hooks == Hooks::Play ? &Replay::AdvertBudget : nullptr,
                                 hooks == Hooks::Record ? &Replay::AdvertsDelivered : nullptr});
    WebRequests::SetReplayHook({hooks == Hooks::Play ? &FrameWebAnswers : nullptr,
                                hooks == Hooks::Record ? &NoteWebAnswer : nullptr});
}
}  // namespace

bool Replay::Load(const std::string& file, std::string& error) {
    auto reader = std::make_unique<ReplayReader>();
    // The session is replaced only after a successful load, so a file that fails leaves the
    // earlier session and its hooks in place.
    if (!reader->Load(file, error)) return false;
    session() = std::make_unique<Session>();
    session()->reader = std::move(reader);
    HookServices(Hooks::Play);
    return true;
}

const ReplayHeader* Replay::loaded() {
    // The pointer leads into the session and is good only until Finish or a new session replaces
    // it.
    return replaying() ? &session()->reader->header() : nullptr;
}

bool Replay::StartRecording(const std::string& file, const ReplayHeader& header,
                            std::string& error) {
    auto writer = std::make_unique<ReplayWriter>();
    // As in Load, a failure returns before the current session is touched.
    if (!writer->Open(file, header, error)) return false;
    session() = std::make_unique<Session>();
    session()->writer = std::move(writer);
    HookServices(Hooks::Record);
    return true;
}

bool Replay::recording() {
    return session() && session()->writer;
}
bool Replay::replaying() {
    return session() && session()->reader;
}

// Returns false only when a replay has run out of frames: with three recorded, the fourth call
// ends the run. A recording notes the times it is given, and a replay overwrites them.
bool Replay::BeginFrame(float& dt, double& realtime, bool windowTimes) {
    Session* s = session().get();
    if (!s) return true;
    if (s->writer) {
        s->writer->BeginFrame(dt, realtime, windowTimes);
        return true;
    }
    const auto& frames = s->reader->frames();
    if (s->next >= frames.size()) {
        // Clearing the frame leaves the hooks without events, so the last frame's answers are not
        // handed out twice.
        s->frame = nullptr;
        return false;
    }
    // This points into the reader's own list, which has to stay unchanged while the session lives.
    s->frame = &frames[s->next++];
    dt = s->frame->dt;
    realtime = s->frame->realtime;
    return true;
}

void Replay::AfterEvents() {
    Session* s = session().get();
    if (!s) return;
    if (s->writer) {
        // The size is noted only when it differs from the last one, so most frames carry no such
        // event.
        if (Screen::drawableWidth() != s->screenWidth ||
            Screen::drawableHeight() != s->screenHeight) {
            s->screenWidth = Screen::drawableWidth();
            s->screenHeight = Screen::drawableHeight();
            s->writer->Add({ReplayEvent::Kind::Screen, s->screenWidth, s->screenHeight});
        }
        return;
    }
    if (!s->frame) return;
    using K = ReplayEvent::Kind;
    // The router and NotifyPause ask Input before acting, and in a replay it lets them through
    // only while this is set. Without it the recorded events would be dropped like live ones.
    s->feeding = true;
    for (const ReplayEvent& e : s->frame->events) {
        Vec2 p{e.x, e.y};
        switch (e.kind) {
            case K::PointerDown:
                InputRouter::PointerDown(e.a, p);
                break;
            case K::PointerMove:
                InputRouter::PointerMove(e.a, p);
                break;
            case K::PointerUp:
                InputRouter::PointerUp(e.a, p);
                break;
            case K::KeyDown:
                InputRouter::KeyDown(e.text);
                break;
            case K::KeyUp:
                InputRouter::KeyUp(e.text);
                break;
            case K::Text:
                InputRouter::Text(e.text);
                break;
            case K::Axis:
                // An axis event carries its value in x and the axis name in text, as GamepadAxis
                // wrote them.
                InputRouter::GamepadAxis(e.text, e.x);
                break;
            case K::Button:
                InputRouter::GamepadButton(e.text, e.a != 0);
                break;
            case K::Pause:
                Application::NotifyPause(e.a != 0);
                break;
            case K::ReleaseAll:
                InputRouter::ReleaseAll();
                break;
            case K::Screen:
                // Headless, the recorded drawable is the screen; a window keeps its own
                // drawable and renders at the recorded size, stretched over it.
                if (Application::Current() && Application::Current()->backend().headless())
                    Screen::SetSize(e.a, e.b);
                else if (e.a != Screen::drawableWidth() || e.b != Screen::drawableHeight())
                    Screen::SetResolution(e.a, e.b, false);
                break;
            case K::Script:
                // A script line is only logged; nothing is run for it.
                Log::Info("replay: script line " + std::to_string(e.a) + ": " + e.text);
                break;
            case K::Quit:
                // Quit does not pass through Input. Loop tests quit_ right after this function and
                // stops before the engine runs the frame, as it did when the event was recorded.
                Application::Quit(e.a);
                break;
            case K::Adverts:    // a budget of the networks' pump
            case K::WebAnswer:  // the web requests' poll takes them
                break;
        }
    }
    s->feeding = false;
}

void Replay::EndFrame() {
    if (Session* s = session().get(); s && s->writer) s->writer->EndFrame();
}

void Replay::Finish(int exitCode) {
    Session* s = session().get();
    if (!s) return;
    // The exit code goes into the recording here, before the reset below destroys the writer.
    if (s->writer) s->writer->Close(exitCode);
    if (s->reader) {
        const ReplayReader& r = *s->reader;
        std::string how = r.complete() ? "the recorded run exited " + std::to_string(r.exitCode())
                                       : "the recording was cut off there";
        // The count is of frames begun, so it includes one that a quit cut short.
        Log::Info("replay: played " + std::to_string(s->next) + " of " +
                  std::to_string(r.frames().size()) + " frames (" + how + ")");
    }
    session().reset();
    HookServices(Hooks::None);
}

bool Replay::Input(const ReplayEvent& e) {
    Session* s = session().get();
    // While gameInputDepth_ is above 0, input goes through without being noted and is not held
    // back in a replay either.
    if (!s || gameInputDepth_ > 0) return true;
    if (s->writer) {
        s->writer->Add(e);
        return true;
    }
    // In a replay only the recorded input gets true; the caller drops live input on false.
    return s->feeding;
}

int Replay::AdvertBudget(int network) {
    Session* s = session().get();
    // -1 means that no replay sets a budget, while 0 means that the replay has no advert for this
    // network in the frame. Events add up: counts of 1 and 2 give 3.
    if (!s || !s->reader) return -1;
    int budget = 0;
    if (s->frame)
        for (const ReplayEvent& e : s->frame->events)
            if (e.kind == ReplayEvent::Kind::Adverts && e.a == network) budget += e.b;
    return budget;
}

const std::vector<ReplayEvent>* Replay::FrameEvents() {
    Session* s = session().get();
    // Null both outside a replay and after its last frame, so callers have to test it.
    return s && s->reader && s->frame ? &s->frame->events : nullptr;
}

void Replay::AdvertsDelivered(int network, int count) {
    // Empty deliveries are not noted; a replay reads their absence as a budget of 0.
    if (count > 0 && recording())
        session()->writer->Add({ReplayEvent::Kind::Adverts, network, count});
}

}  // namespace platform
