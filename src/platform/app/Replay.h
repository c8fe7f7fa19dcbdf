#pragma once
// The run's replay, recorded (--record FILE) or played back (--replay FILE). Recording
// notes every frame's step and clock and every input that reaches the game in it: the
// window's and the input script's pointers, keys, text and gamepad, focus changes, the
// drawable's size, the adverts' answers as the networks deliver them, the script's lines
// and a quit the window asks for. Playing back feeds the same frames and input through the
// same paths while the live ones are ignored, so the game runs to the same end.
#include <memory>
#include <string>
#include <vector>

#include "platform/app/ReplayData.h"

namespace platform {

class ReplayReader;

class Replay {
public:
    // Reads and checks a replay to play (main does so before the options are final).
    static bool Load(const std::string& file, std::string& error);
    static const ReplayHeader* loaded();
    static bool StartRecording(const std::string& file, const ReplayHeader& header,
                               std::string& error);
    static bool recording();
    static bool replaying();

    // Application's loop. BeginFrame sets the frame's step and clock (rounded as the file
    // keeps them when recording a window, from the file when replaying); false once a
    // replay has no frame left.
    static bool BeginFrame(float& dt, double& realtime, bool windowTimes);
    // After the window's events: a replay feeds the frame's recorded input now.
    static void AfterEvents();
    static void EndFrame();
    static void Finish(int exitCode);

    // While one lives, input comes from the game itself (the bot matches pressing
    // buttons): it is neither noted nor dropped, as a replay makes it again.
    class GameInput {
    public:
        GameInput() { ++gameInputDepth_; }
        ~GameInput() { --gameInputDepth_; }
        GameInput(const GameInput&) = delete;
        GameInput& operator=(const GameInput&) = delete;
    };

    // An input about to reach the game: noted when recording; false when a replay is
    // playing and the input is a live one, which then must be dropped.
    static bool Input(const ReplayEvent& e);
    // The answers the network (0 AdMob, 1 Mintegral) may deliver this frame: what the
    // recording says when replaying, else -1 (all that are due).
    static int AdvertBudget(int network);
    static void AdvertsDelivered(int network, int count);
    // The events of the frame a replay plays now (its web answers ...); nullptr when not
    // replaying.
    static const std::vector<ReplayEvent>* FrameEvents();

private:
    struct Session;
    static std::unique_ptr<Session>& session();
    static inline int gameInputDepth_ = 0;
};

}  // namespace platform
