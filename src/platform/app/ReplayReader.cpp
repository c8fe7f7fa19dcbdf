/*
 * Turns a replay's bytes into frames with their input, or refuses them with a reason. Load reads
 * the file and hands it to Parse, which has ParseHeader take the JSON line and then walks the
 * binary records with one cursor. The step is a running value: a step record sets it for the
 * frames that follow, and an input record belongs to the frame last begun. Frames are gathered
 * locally and stored only once the whole file has passed.
 */
#include "platform/app/ReplayReader.h"

#include <cmath>
#include <optional>

#include <nlohmann/json.hpp>

#include "platform/app/BuildVersion.h"
#include "platform/app/ReplayCodec.h"
#include "platform/assets/Content.h"

namespace platform {
namespace {
using K = ReplayEvent::Kind;

// Reads the fields of an event whose kind byte has been read; false when the bytes run
// out or do not make a sensible event.
bool ReadEvent(ReplayCodec::Cursor& c, ReplayEvent& e) {
    uint64_t u = 0, v = 0;
    int64_t s = 0;
    switch (e.kind) {
        case K::PointerDown:
        case K::PointerMove:
        case K::PointerUp:
            if (!c.Signed(s) || !c.Float(e.x) || !c.Float(e.y)) return false;
            e.a = static_cast<int>(s);
            // Setting bad makes Parse refuse the whole file, so the fields already stored in e are
            // never played. The finite tests keep NaN and infinite positions out.
            if (s < -1 || s > 0xFFFF || !std::isfinite(e.x) || !std::isfinite(e.y)) c.bad = true;
            return !c.bad;
        case K::KeyDown:
        case K::KeyUp:
        case K::Text:
            return c.Text(e.text);
        case K::Axis:
            if (!c.Text(e.text) || !c.Float(e.x)) return false;
            // Written as a negated range so that NaN, for which both comparisons are false, is
            // refused too.
            if (!(e.x >= -1 && e.x <= 1)) c.bad = true;
            return !c.bad;
        case K::Button:
        case K::Pause:
            if (e.kind == K::Button && !c.Text(e.text)) return false;
            if (!c.Varint(u)) return false;
            if (u > 1) c.bad = true;
            e.a = static_cast<int>(u);
            return !c.bad;
        case K::ReleaseAll:
            return true;
        case K::Screen:
        case K::Adverts:
            if (!c.Varint(u) || !c.Varint(v)) return false;
            // A screen side must be 1 to 16384; an adverts record needs network 0 or 1 and at most
            // 100000 answers.
            if (e.kind == K::Screen ? (u < 1 || u > 16384 || v < 1 || v > 16384)
                                    : (u > 1 || v > 100000))
                c.bad = true;
            e.a = static_cast<int>(u);
            e.b = static_cast<int>(v);
            return !c.bad;
        case K::Script:
            if (!c.Varint(u) || !c.Text(e.text)) return false;
            e.a = static_cast<int>(std::min<uint64_t>(u, 1u << 30));
            return true;
        case K::Quit:
            if (!c.Signed(s)) return false;
            e.a = static_cast<int>(s);
            return true;
        case K::WebAnswer:
            if (!c.Varint(u) || !c.Varint(v) || !c.Signed(s)) return false;
            e.a = static_cast<int>(std::min<uint64_t>(u, 1u << 30));
            // Only the stored copy is clamped; the check below tests v itself, so a result of 300
            // is stored as 255 and still refused.
            e.b = static_cast<int>(std::min<uint64_t>(v, 255));
            e.status = static_cast<long>(s);
            // u is read anew here as the cut-off flag, the request number having been stored
            // already. The body gets the larger kMaxBody limit, the same one the writer applies.
            if (!c.Varint(u) || !c.Text(e.text) || !c.Text(e.url) ||
                !c.Text(e.body, replay::kMaxBody))
                return false;
            e.tooLarge = u != 0;
            // Results: 1 success, 2 connection error, 3 protocol error.
            if (v < 1 || v > 3 || u > 1) c.bad = true;
            return !c.bad;
    }
    c.bad = true;
    return false;
}
}  // namespace

bool ReplayReader::Load(const std::string& file, std::string& error) {
    const std::optional<std::string> bytes = Content::ReadFile(file);
    if (!bytes) {
        error = file + " cannot be read";
        return false;
    }
    if (!Parse(*bytes, error)) {
        error = file + " " + error;
        return false;
    }
    return true;
}

bool ReplayReader::ParseHeader(const std::string& line, std::string& error) {
    // With exceptions off, bad JSON comes back as a discarded value; a missing key or a wrong type
    // still throws below, and both end in the one catch.
    nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
    try {
        if (j.is_discarded() || !j.is_object()) throw std::runtime_error("not JSON");
        header_.version = j.at("version").get<std::string>();
        // Compared before the other fields are read, so a file of another version gets this
        // message even if its header lacks some of them.
        if (header_.version != kBuildVersion) {
            error = "was recorded by rondafel " + header_.version + "; this is rondafel " +
                    kBuildVersion + ", which replays only its own recordings";
            return false;
        }
        header_.seed = j.at("seed").get<uint32_t>();
        header_.startTicks = j.at("start").get<int64_t>();
        header_.utcOffsetTicks = j.at("utcOffset").get<int64_t>();
        header_.headless = j.at("headless").get<bool>();
        header_.freshSave = j.at("freshSave").get<bool>();
        header_.args = j.at("args").get<std::vector<std::string>>();
    } catch (const std::exception&) {
        error = "is damaged: its header is not a replay header";
        return false;
    }
    return true;
}

bool ReplayReader::Parse(const std::string& bytes, std::string& error) {
    using namespace replay;
    *this = ReplayReader{};
    size_t eol = bytes.find('\n');
    // Tested before the line end, so a foreign file without a newline is called no replay rather
    // than a damaged one.
    if (bytes.rfind(kMagic, 0) != 0) {
        error = "is not a rondafel replay";
        return false;
    }
    if (eol == std::string::npos) {
        error = "is damaged: its header is cut off";
        return false;
    }
    if (!ParseHeader(bytes.substr(0, eol), error)) return false;

    ReplayCodec::Cursor c{reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), eol + 1};
    size_t checked = c.pos;  // start of the bytes the next checksum covers
    float step = 0;
    int64_t stepUnits = 0;
    double realtime = 0;
    std::vector<ReplayFrame> frames;
    auto damaged = [&](const std::string& what) {
        error = "is damaged at byte " + std::to_string(c.pos) + ": " + what;
        return false;
    };
    while (c.pos < c.size) {
        size_t recordStart = c.pos;
        uint8_t tag = 0;
        c.Byte(tag);
        bool whole = true;
        if (tag == kFrame || tag == kFrameLate) {
            int64_t late = 0;
            whole = tag == kFrame || c.Signed(late);
            if (whole) {
                // A stalled window frame may last seconds; none lasts an hour.
                if (!(step > 0 && step < 3600)) return damaged("a frame without a valid step");
                // The step carries over from earlier records: with 0.0167 s in force, a kFrameLate
                // of 3 advances the clock by 0.0167 + 0.0003 = 0.017 s.
                realtime = NextRealtime(realtime, step, late);
                frames.push_back(ReplayFrame{step, realtime, {}});
            }
        } else if (tag == kStep) {
            whole = c.Float(step);
        } else if (tag == kStepUnits) {
            int64_t delta = 0;
            whole = c.Signed(delta);
            // Deltas add up in whole units, so no float error builds up: +167 and then +3 give 170
            // units, a step of 0.017 s.
            if (whole) step = StepFromUnits(stepUnits += delta);
        } else if (tag == kCheck) {
            uint32_t crc = 0;
            whole = c.U32(crc);
            if (whole) {
                // The sum stops at recordStart, leaving out the check record's own bytes, and the
                // next one starts after them.
                if (crc != ReplayCodec::Crc32(c.data + checked, recordStart - checked))
                    return damaged("a checksum does not match");
                checked = c.pos;
            }
        } else if (tag == kEnd) {
            int64_t code = 0;
            whole = c.Signed(code);
            if (whole) {
                if (c.pos != c.size) return damaged("bytes after the end of the run");
                complete_ = true;
                exitCode_ = static_cast<int>(code);
            }
        } else if (tag >= static_cast<uint8_t>(K::PointerDown) &&
                   tag <= static_cast<uint8_t>(K::WebAnswer)) {
            ReplayEvent e;
            e.kind = static_cast<K>(tag);
            whole = ReadEvent(c, e);
            if (whole) {
                if (frames.empty()) return damaged("input before the first frame");
                frames.back().events.push_back(std::move(e));
            }
        } else {
            return damaged("unknown record " + std::to_string(tag));
        }
        // Asked before whole, since a read returns false both for nonsense and for bytes that ran
        // out; only the latter ends the loop without an error, as a cut file.
        if (c.bad) return damaged("a record that makes no sense");
        if (!whole) break;
    }
    // A file without its end was cut off (the recorded run crashed or was killed, or the
    // file was truncated): its last frame may lack some of its input, so it is left out.
    if (!complete_ && !frames.empty()) frames.pop_back();
    frames_ = std::move(frames);
    return true;
}

}  // namespace platform
