#pragma once
// Writes a replay file as the run goes: the header at once, then each frame's records as
// the frame ends (straight to the file, so a crash keeps every finished frame), a checksum
// record every replay::kCheckEvery frames, and an end record when the run quits.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/app/ReplayData.h"

namespace platform {

class ReplayWriter {
public:
    ~ReplayWriter();
    bool Open(const std::string& file, const ReplayHeader& header, std::string& error);
    // Starts a frame. With `rounded` (a window's frame times) the step and the clock are
    // first rounded to replay::kRealUnit, and the caller runs the frame with them.
    void BeginFrame(float& dt, double& realtime, bool rounded);
    void Add(const ReplayEvent& e);
    // The frame's records go to the file.
    void EndFrame();
    void Close(int exitCode);

private:
    void Flush();
    void WriteCheck();
    std::FILE* file_ = nullptr;
    std::vector<uint8_t> pending_;
    uint32_t crc_ = 0;
    int framesSinceCheck_ = 0;
    float step_ = 0;
    int64_t stepUnits_ = 0;
    double lastRealtime_ = 0;
    bool begun_ = false;
};

}  // namespace platform
