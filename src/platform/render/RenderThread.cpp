#include "platform/render/RenderThread.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "platform/render/FramePacket.h"
#include "platform/render/GLDevice.h"
#include "platform/render/GpuResources.h"

namespace platform {
namespace {

// One drawn, one waiting, one being packed: the main thread never waits for a packet to
// fill, only to hand it over.
constexpr int kPackets = 3;

struct Command {
    enum class Kind { Draw, Swap, Read, Stop };
    Kind kind = Kind::Draw;
    FramePacket* packet = nullptr;
    int width = 0, height = 0;  // of a read
};

struct State {
    std::thread thread;
    RenderThread::Surface surface;
    std::mutex mutex;
    // Signalled whenever the queue, `waitingDraws`, `busy` or the start's outcome changes.
    std::condition_variable changed;
    std::deque<Command> queue;
    int waitingDraws = 0;  // draws in the queue, not started yet
    bool busy = false;     // the render thread is carrying a command out
    bool started = false, startOk = false;
    std::string startError;
    std::vector<Color32> pixels;  // the last read's
    // The main thread's alone.
    FramePacket packets[kPackets];
    int nextPacket = 0;
    GLDevice::Limits limits;
    uint32_t contexts = 0;
};
// Never destroyed: textures and meshes held in function statics may go after it at exit.
State& S() {
    static State* s = new State;
    return *s;
}

void Run(State& s) {
    std::string error;
    bool ok = s.surface.attach(error) && GLDevice::Init(error);
    {
        std::lock_guard lock(s.mutex);
        s.started = true;
        s.startOk = ok;
        s.startError = error;
    }
    s.changed.notify_all();
    for (bool stop = !ok; !stop;) {
        Command c;
        {
            std::unique_lock lock(s.mutex);
            s.changed.wait(lock, [&] { return !s.queue.empty(); });
            c = s.queue.front();
            s.queue.pop_front();
            if (c.kind == Command::Kind::Draw) --s.waitingDraws;
            s.busy = true;
        }
        s.changed.notify_all();
        switch (c.kind) {
            case Command::Kind::Draw:
                GLDevice::Draw(*c.packet);
                break;
            case Command::Kind::Swap:
                s.surface.swap();
                break;
            case Command::Kind::Read:
                GLDevice::ReadPixels(c.width, c.height, s.pixels);
                break;
            case Command::Kind::Stop:
                stop = true;
                break;
        }
        {
            std::lock_guard lock(s.mutex);
            s.busy = false;
        }
        s.changed.notify_all();
    }
    GLDevice::Shutdown();
    s.surface.detach();
}

void Push(State& s, Command c) {
    {
        std::lock_guard lock(s.mutex);
        s.queue.push_back(c);
        if (c.kind == Command::Kind::Draw) ++s.waitingDraws;
    }
    s.changed.notify_all();
}

}  // namespace

bool RenderThread::Start(Surface surface, std::string& error) {
    State& s = S();
    if (s.thread.joinable()) {
        error = "a render thread is running already";
        return false;
    }
    s.surface = std::move(surface);
    s.started = false;
    s.thread = std::thread(Run, std::ref(s));
    {
        std::unique_lock lock(s.mutex);
        s.changed.wait(lock, [&] { return s.started; });
    }
    if (!s.startOk) {
        s.thread.join();
        s.surface = {};
        error = s.startError;
        return false;
    }
    s.limits = GLDevice::limits();
    // Nothing sent to an earlier context is held by this one.
    GpuResources::SetContext(++s.contexts);
    return true;
}

void RenderThread::Stop() {
    State& s = S();
    if (!s.thread.joinable()) return;
    Push(s, {Command::Kind::Stop});
    s.thread.join();
    GpuResources::SetContext(0);
    s.surface = {};
    for (FramePacket& p : s.packets)
        p = FramePacket{};
    s.nextPacket = 0;
    s.pixels = {};
}

bool RenderThread::running() {
    return S().thread.joinable();
}

void RenderThread::Submit(const FrameData& frame) {
    State& s = S();
    if (!s.thread.joinable()) return;
    // Free: this packet's last frame, three back, was drawn before the one two back started
    // (which the last hand-over waited for).
    FramePacket& p = s.packets[s.nextPacket];
    s.nextPacket = (s.nextPacket + 1) % kPackets;
    p.plan.Build(frame, s.limits.maxInstances, s.limits.instanceAlign);
    GpuResources::Pack(p);
    {
        std::unique_lock lock(s.mutex);
        s.changed.wait(lock, [&] { return s.waitingDraws == 0; });
    }
    Push(s, {Command::Kind::Draw, &p});
}

void RenderThread::Present() {
    State& s = S();
    if (s.thread.joinable()) Push(s, {Command::Kind::Swap});
}

std::unique_ptr<Texture2D> RenderThread::ReadPixels(int width, int height) {
    State& s = S();
    if (!s.thread.joinable() || width <= 0 || height <= 0) return nullptr;
    Push(s, {Command::Kind::Read, nullptr, width, height});
    Finish();
    auto shot = std::make_unique<Texture2D>(width, height);
    shot->SetPixels32(std::move(s.pixels));
    s.pixels = {};
    return shot;
}

void RenderThread::Finish() {
    State& s = S();
    if (!s.thread.joinable()) return;
    std::unique_lock lock(s.mutex);
    s.changed.wait(lock, [&] { return s.queue.empty() && !s.busy; });
}

}  // namespace platform
