/*
 * Encodes a run frame by frame into the records ReplayReader::Parse reads. After Open, BeginFrame
 * puts the step and clock records into pending_, Add appends the input, and EndFrame sends the
 * buffer to the file; Close must end the run, or the reader takes the file as cut off. Step, units
 * and clock are kept from frame to frame because the records build on them, so they must follow
 * the reader's running values exactly.
 */
#include "platform/app/ReplayWriter.h"

#include <cerrno>
#include <cmath>
#include <cstring>

#include <nlohmann/json.hpp>

#include "platform/app/ReplayCodec.h"
#include "platform/core/DateTime.h"

namespace platform {

ReplayWriter::~ReplayWriter() {
    if (file_) std::fclose(file_);
}

bool ReplayWriter::Open(const std::string& file, const ReplayHeader& h, std::string& error) {
    file_ = std::fopen(file.c_str(), "wb");
    if (!file_) {
        error = "cannot write the replay " + file + ": " + std::strerror(errno);
        return false;
    }
    // Insertion order matters: the line must start with kMagic, and a plain json object would sort
    // the keys and put args first.
    nlohmann::ordered_json j;
    j["rondafelReplay"] = 1;
    j["version"] = h.version;
    j["seed"] = h.seed;
    j["start"] = h.startTicks;
    j["startDate"] = DateTime{h.startTicks}.ToString();  // for the reader of the file
    j["utcOffset"] = h.utcOffsetTicks;
    j["headless"] = h.headless;
    j["freshSave"] = h.freshSave;
    j["args"] = h.args;
    std::string line = j.dump() + "\n";
    std::fwrite(line.data(), 1, line.size(), file_);
    std::fflush(file_);
    return true;
}

void ReplayWriter::BeginFrame(float& dt, double& realtime, bool rounded) {
    using namespace replay;
    if (rounded) {
        // A dt of 0.01666 s rounds to 167 units and is played as 0.0167 s. At least one unit is
        // kept, as the reader refuses a step of 0.
        int64_t units = std::max<int64_t>(1, std::llround(dt / kRealUnit));
        dt = StepFromUnits(units);
        if (units != stepUnits_) {
            pending_.push_back(kStepUnits);
            ReplayCodec::PutSigned(pending_, units - stepUnits_);
            stepUnits_ = units;
        }
    } else if (dt != step_) {
        pending_.push_back(kStep);
        ReplayCodec::PutFloat(pending_, dt);
    }
    step_ = dt;
    begun_ = true;
    // A headless clock advances by the step exactly; a window's by what the wall clock says.
    int64_t late = std::llround((realtime - NextRealtime(lastRealtime_, dt, 0)) / kRealUnit);
    // late is measured from the last rounded clock, so rounding errors do not add up: last 1.0,
    // step 0.0167 and wall clock 1.01704 give late 3 and realtime 1.017.
    realtime = NextRealtime(lastRealtime_, dt, late);
    lastRealtime_ = realtime;
    if (late == 0) {
        pending_.push_back(kFrame);
    } else {
        pending_.push_back(kFrameLate);
        ReplayCodec::PutSigned(pending_, late);
    }
}

void ReplayWriter::Add(const ReplayEvent& e) {
    using K = ReplayEvent::Kind;
    // Nothing reaches the game before its first frame; the file has no place for it.
    if (!begun_) return;
    // The order of the fields for each kind must match ReadEvent, which has only the kind byte to
    // go by; a new kind needs a case in both.
    pending_.push_back(static_cast<uint8_t>(e.kind));
    switch (e.kind) {
        case K::PointerDown:
        case K::PointerMove:
        case K::PointerUp:
            ReplayCodec::PutSigned(pending_, e.a);
            ReplayCodec::PutFloat(pending_, e.x);
            ReplayCodec::PutFloat(pending_, e.y);
            break;
        case K::KeyDown:
        case K::KeyUp:
        case K::Text:
            ReplayCodec::PutText(pending_, e.text);
            break;
        case K::Axis:
            ReplayCodec::PutText(pending_, e.text);
            ReplayCodec::PutFloat(pending_, e.x);
            break;
        case K::Button:
            ReplayCodec::PutText(pending_, e.text);
            ReplayCodec::PutVarint(pending_, e.a ? 1 : 0);
            break;
        case K::Pause:
            ReplayCodec::PutVarint(pending_, e.a ? 1 : 0);
            break;
        case K::ReleaseAll:
            break;
        case K::Screen:
        case K::Adverts:
            ReplayCodec::PutVarint(pending_, static_cast<uint64_t>(e.a));
            ReplayCodec::PutVarint(pending_, static_cast<uint64_t>(e.b));
            break;
        case K::Script:
            ReplayCodec::PutVarint(pending_, static_cast<uint64_t>(e.a));
            ReplayCodec::PutText(pending_, e.text);
            break;
        case K::Quit:
            ReplayCodec::PutSigned(pending_, e.a);
            break;
        case K::WebAnswer:
            ReplayCodec::PutVarint(pending_, static_cast<uint64_t>(e.a));
            ReplayCodec::PutVarint(pending_, static_cast<uint64_t>(e.b));
            ReplayCodec::PutSigned(pending_, e.status);
            ReplayCodec::PutVarint(pending_, e.tooLarge ? 1 : 0);
            ReplayCodec::PutText(pending_, e.text);
            ReplayCodec::PutText(pending_, e.url);
            ReplayCodec::PutText(pending_, e.body, replay::kMaxBody);
            break;
    }
}

void ReplayWriter::Flush() {
    if (!file_ || pending_.empty()) return;
    // Carries on from the sum so far, so one checksum spans all flushes since the last check
    // record.
    crc_ = ReplayCodec::Crc32(pending_.data(), pending_.size(), crc_);
    std::fwrite(pending_.data(), 1, pending_.size(), file_);
    pending_.clear();
}

void ReplayWriter::WriteCheck() {
    Flush();
    uint8_t record[5] = {replay::kCheck};
    for (int i = 0; i < 4; ++i)
        record[1 + i] = static_cast<uint8_t>(crc_ >> (8 * i));
    // Written past pending_, so Flush does not count these bytes in the next checksum; the reader
    // leaves them out as well.
    if (file_) std::fwrite(record, 1, sizeof record, file_);
    crc_ = 0;
    framesSinceCheck_ = 0;
}

void ReplayWriter::EndFrame() {
    // WriteCheck flushes first, so the checksum covers the frame just ended.
    if (++framesSinceCheck_ >= replay::kCheckEvery) WriteCheck();
    Flush();
    if (file_) std::fflush(file_);
}

void ReplayWriter::Close(int exitCode) {
    if (!file_) return;
    // Also writes out the records of a frame not yet ended. The end record follows this checksum
    // and is not covered by one.
    WriteCheck();
    pending_.push_back(replay::kEnd);
    ReplayCodec::PutSigned(pending_, exitCode);
    Flush();
    std::fclose(file_);
    // Makes a second Close do nothing and keeps the destructor from closing the file again.
    file_ = nullptr;
}

}  // namespace platform
