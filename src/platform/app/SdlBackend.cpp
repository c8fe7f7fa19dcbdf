/*
 * Runs the application in an SDL window. Init opens the window, gamepad support and sound and
 * starts the clock that NextDelta and Realtime read, so it has to come first. NextDelta sleeps out
 * the rest of a frame and returns the time step, while PumpEvents drains SDL's queue into
 * HandleEvent, which turns events into InputRouter and Application calls. The open gamepad is
 * shared with the rumble callback given to Haptics, so that callback is cleared before the pad is
 * closed.
 */
#include "platform/app/SdlBackend.h"

#include <SDL.h>

#include <cstdlib>
#include <thread>

#include "platform/app/Application.h"
#include "platform/app/InputRouter.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/device/Haptics.h"

namespace platform {
namespace {
// The value is unused; initialising it registers the factory during static initialisation.
[[maybe_unused]] const bool registered = [] {
    AppBackend::SetWindowedFactory([] { return std::make_unique<SdlBackend>(); });
    return true;
}();

// Frames run at the target frame rate; without one, at the phone's usual 60.
constexpr int kDefaultFrameRate = 60;

// Null for an axis without a name here, which makes HandleEvent drop the event.
const char* AxisName(int axis) {
    switch (axis) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            return "LeftX";
        case SDL_CONTROLLER_AXIS_LEFTY:
            return "LeftY";
        case SDL_CONTROLLER_AXIS_RIGHTX:
            return "RightX";
        case SDL_CONTROLLER_AXIS_RIGHTY:
            return "RightY";
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            return "TriggerLeft";
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            return "TriggerRight";
        default:
            return nullptr;
    }
}
}  // namespace

bool SdlBackend::Init(const AppOptions& o, std::string& error) {
    // SIGINT and SIGTERM belong to the application, which ends the run with their codes.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Video is left out because SdlWindow starts and stops that subsystem itself. This lets a
    // second Open start video afresh with another driver.
    if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        error = std::string("SDL: ") + SDL_GetError();
        return false;
    }
    SdlWindow::Options wo;
    wo.width = o.windowWidth;
    wo.height = o.windowHeight;
    wo.fullscreen = o.fullscreen;
    if (!window_.Open(wo, error)) {
        // No display and no driver asked for: draw off screen rather than not at all.
        const char* driver = std::getenv("SDL_VIDEODRIVER");
        // A driver the user chose is not replaced: the run fails with the error Open has set. An
        // empty variable counts as unset.
        if (driver && *driver) {
            SDL_Quit();
            return false;
        }
        Log::Warning(error + ": no display, rendering off screen");
        // Has to be set before the second Open, since SDL reads it when video starts.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        if (!window_.Open(wo, error)) {
            SDL_Quit();
            return false;
        }
    }
    // A failure here costs the gamepad, not the run. Pads already plugged in are announced by SDL
    // as added events, so none is opened here.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        Log::Warning(std::string("no gamepad support: ") + SDL_GetError());
    AudioDevice::Open();
    frequency_ = static_cast<double>(SDL_GetPerformanceFrequency());
    // Read after the window is open, so the time spent opening it does not end up in the first
    // delta.
    start_ = last_ = SDL_GetPerformanceCounter();
    // Otherwise fixedDt_ stays 0 and NextDelta returns measured time.
    if (o.fixedStepWindowed) fixedDt_ = o.fixedDt;
    return true;
}

double SdlBackend::Now() const {
    // Subtracted as integers before the conversion, so a large counter value costs no precision.
    return static_cast<double>(SDL_GetPerformanceCounter() - start_) / frequency_;
}

double SdlBackend::Realtime() const {
    return Now();
}

float SdlBackend::NextDelta() {
    int fps =
        Application::targetFrameRate() > 0 ? Application::targetFrameRate() : kDefaultFrameRate;
    double frame = 1.0 / fps;
    double lastT = static_cast<double>(last_ - start_) / frequency_;
    // At 60 frames a second a frame has 16.7 ms: after 10 ms of work this sleeps about 6.7 ms,
    // after 20 ms it does not sleep and the delta is 20 ms.
    double wait = lastT + frame - Now();
    if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    // Read again because a sleep can run long. last_ takes the real time rather than the planned
    // one, so a late frame is not made up for by shorter ones after it.
    uint64_t now = SDL_GetPerformanceCounter();
    float dt = static_cast<float>(static_cast<double>(now - last_) / frequency_);
    last_ = now;
    // A fixed step changes the value returned, not the pacing: the sleep above happens either way.
    return fixedDt_ > 0 ? fixedDt_ : dt;
}

// Empties the queue on each call. Events go on as void pointers, which keeps SDL's types out of
// the header.
void SdlBackend::PumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e))
        HandleEvent(&e);
}

// The one place window events become input: pointers in screen pixels from the lower
// left, keys by SDL's names, text as typed.
void SdlBackend::HandleEvent(const void* ev) {
    const SDL_Event& e = *static_cast<const SDL_Event*>(ev);
    float ppp = window_.pixelsPerPoint();
    // The mouse arrives in window points, a touch as a fraction of the window; both become
    // pixels of the rendering resolution, which a requested resolution stretches over the
    // window.
    auto mouse = [&](int x, int y) {
        // SDL's y runs down and the game's up. With 2 pixels per point and a drawable 1920 high,
        // the mouse at (100, 200) becomes (200, 1520) before FromDrawable scales it.
        return Screen::FromDrawable({x * ppp, Screen::drawableHeight() - y * ppp});
    };
    auto touch = [&](float x, float y) {
        // A fraction needs no pixel scale: (0.5, 0.25) on a 1080 x 1920 screen becomes (540,
        // 1440).
        return Vec2{x * Screen::width(), Screen::height() * (1 - y)};
    };
    switch (e.type) {
        case SDL_QUIT:
            Application::Quit(Application::kExitOk);
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_MINIMIZED:
                    // Whatever is let go while another window has the focus may send no up event
                    // here, so held input is released first. Minimising can bring both events, so
                    // the same pause notice may arrive twice in a row.
                    InputRouter::ReleaseAll();
                    Application::NotifyPause(true);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                case SDL_WINDOWEVENT_RESTORED:
                    Application::NotifyPause(false);
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    // Also how the new size arrives after ToggleFullScreen.
                    window_.UpdateScreenSize();
                    break;
                case SDL_WINDOWEVENT_CLOSE:
                    Application::Quit(Application::kExitOk);
                    break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches arrive as touch events; SDL's mouse copies of them are dropped.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            if (e.type == SDL_MOUSEBUTTONDOWN)
                InputRouter::PointerDown(InputRouter::kMouse, mouse(e.button.x, e.button.y));
            else
                InputRouter::PointerUp(InputRouter::kMouse, mouse(e.button.x, e.button.y));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            // Sent whether or not the button is down.
            InputRouter::PointerMove(InputRouter::kMouse, mouse(e.motion.x, e.motion.y));
            break;
        case SDL_FINGERDOWN:
            // SDL's finger ids are 64-bit, so the low 16 bits serve as the pointer id. Down,
            // motion and up must use the same mask, or a touch would not end under the id it began
            // with.
            InputRouter::PointerDown(static_cast<int>(e.tfinger.fingerId & 0xFFFF),
                                     touch(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_FINGERMOTION:
            InputRouter::PointerMove(static_cast<int>(e.tfinger.fingerId & 0xFFFF),
                                     touch(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_FINGERUP:
            InputRouter::PointerUp(static_cast<int>(e.tfinger.fingerId & 0xFFFF),
                                   touch(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_KEYDOWN:
            // The desktop's full-screen keys are the window's own, not the game's.
            if (e.key.keysym.sym == SDLK_F11 ||
                (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT))) {
                // Holding the key would otherwise flip the mode back and forth. The break also
                // keeps repeats from the game.
                if (!e.key.repeat) window_.ToggleFullScreen();
                break;
            }
            // Key repeats are dropped except for Backspace, so holding it goes on deleting.
            // KeyDown("Backspace") can therefore come several times before one KeyUp.
            if (!e.key.repeat)
                InputRouter::KeyDown(SDL_GetKeyName(e.key.keysym.sym));
            else if (e.key.keysym.sym == SDLK_BACKSPACE)
                InputRouter::KeyDown("Backspace");
            break;
        case SDL_KEYUP:
            InputRouter::KeyUp(SDL_GetKeyName(e.key.keysym.sym));
            break;
        case SDL_TEXTINPUT:
            InputRouter::Text(e.text.text);
            break;
        case SDL_CONTROLLERDEVICEADDED:
            // One pad at a time: others are ignored while this one is open.
            if (!gamepad_) {
                gamepad_ = SDL_GameControllerOpen(e.cdevice.which);
                if (gamepad_)
                    Haptics::SetRumble([pad = gamepad_](float strength, int ms) {
                        // Maps a strength from 0 to 1 onto SDL's 16-bit range, so 0.5 gives 32767.
                        // Values outside 0 to 1 do not fit the cast. Both motors get the same
                        // level.
                        auto level = static_cast<Uint16>(strength * 0xFFFF);
                        SDL_GameControllerRumble(static_cast<SDL_GameController*>(pad), level,
                                                 level, static_cast<Uint32>(ms));
                    });
            }
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            // In this event `which` is an instance id, while in the added event it is a device
            // index, so the open pad's id is looked up for the comparison.
            if (gamepad_ && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(
                                static_cast<SDL_GameController*>(gamepad_))) == e.cdevice.which) {
                // The callback holds the raw pad pointer, so it goes before the pad is closed. The
                // null below lets a later added event open a new one.
                Haptics::SetRumble(nullptr);
                SDL_GameControllerClose(static_cast<SDL_GameController*>(gamepad_));
                gamepad_ = nullptr;
            }
            break;
        case SDL_CONTROLLERAXISMOTION:
            if (const char* name = AxisName(e.caxis.axis)) {
                // SDL's range is -32768 to 32767, so the lowest value gives slightly less than -1,
                // which the clamp below corrects.
                float v = e.caxis.value / 32767.0f;
                // Stick y is down-positive in SDL; ours is up.
                if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY ||
                    e.caxis.axis == SDL_CONTROLLER_AXIS_RIGHTY)
                    v = -v;
                InputRouter::GamepadAxis(name, std::clamp(v, -1.0f, 1.0f));
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            // These are SDL's own button names, such as "a" or "dpup", as a script's pad command
            // uses them. A button without a name is dropped.
            if (const char* name = SDL_GameControllerGetStringForButton(
                    static_cast<SDL_GameControllerButton>(e.cbutton.button)))
                InputRouter::GamepadButton(name, e.type == SDL_CONTROLLERBUTTONDOWN);
            break;
    }
}

void SdlBackend::Present() {
    window_.Swap();
}

// The window closes before SDL_Quit because closing it calls SDL. The window's destructor calls
// Close again later and finds nothing left to free.
void SdlBackend::Shutdown() {
    AudioDevice::Close();
    Haptics::SetRumble(nullptr);
    if (gamepad_) SDL_GameControllerClose(static_cast<SDL_GameController*>(gamepad_));
    gamepad_ = nullptr;
    window_.Close();
    SDL_Quit();
}

}  // namespace platform
