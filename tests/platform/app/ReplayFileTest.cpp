/*
 * Writes replays with ReplayWriter and reads them back with ReplayReader, whole, cut short,
 * altered and built by hand. Record produces the file's bytes together with the frames expected
 * from them, and ExpectSameFrames compares the two exactly. The format seen here is one line of
 * JSON as header followed by binary records, so the tests split the bytes at the first newline.
 * Damaged input must be refused or be reported as incomplete, never pass as a whole run.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/app/BuildVersion.h"
#include "platform/app/ReplayReader.h"
#include "platform/app/ReplayWriter.h"

using namespace platform;
using K = ReplayEvent::Kind;

namespace {

// Frames of a window (times rounded) or of a headless run, each with every kind of event
// now and then; returns the file's bytes and what a reader must find in them.
struct Recorded {
    std::string bytes;
    std::vector<ReplayFrame> frames;
    std::vector<double> clock;  // the clock as the backend read it
};

Recorded Record(bool window, int frames, bool end = true) {
    // The process id in the name keeps test processes running side by side from writing to the
    // same file.
    std::string file = (std::filesystem::temp_directory_path() /
                        ("replay-test-" + std::to_string(::getpid()) + ".replay"))
                           .string();
    ReplayHeader h;
    h.version = kBuildVersion;
    h.seed = 77;
    h.startTicks = 639000000000000000;
    h.args = {"--autoplay", "--ads", "admob:fill=0.5"};
    ReplayWriter w;
    std::string error;
    EXPECT_TRUE(w.Open(file, h, error)) << error;
    Recorded r;
    double clock = 0;
    for (int i = 0; i < frames; ++i) {
        // Window steps vary from 0.0166 to 0.0194 seconds, as real ones would, while a headless
        // run has a fixed step.
        float dt = window ? 0.0166f + 0.0007f * static_cast<float>(i % 5) : 1.0f / 60;
        // In a window the clock drifts from the sum of the steps by up to 0.00062 seconds a frame,
        // so a reader cannot get it right by adding up dt.
        clock += dt + (window ? 0.00031 * (i % 3) : 0);
        double realtime = clock;
        r.clock.push_back(clock);
        // BeginFrame may round dt and realtime in place, so the expected frame must be built after
        // this call. The clock stored just above stays unrounded for the comparison with the
        // tolerance.
        w.BeginFrame(dt, realtime, window);
        ReplayFrame f{dt, realtime, {}};
        // The different periods mix the kinds of event in changing combinations. Frame 0 gets
        // seven at once, and many frames get none.
        if (i % 7 == 0) f.events.push_back({K::PointerDown, 90, 0, 12.5f, -3.25f});
        if (i % 7 == 1) f.events.push_back({K::PointerUp, -1, 0, 1e4f, 0});
        if (i % 11 == 0) f.events.push_back({K::KeyDown, 0, 0, 0, 0, "Left Shift"});
        if (i % 13 == 0) f.events.push_back({K::Text, 0, 0, 0, 0, "h\xc3\xa9llo"});
        if (i % 17 == 0) f.events.push_back({K::Axis, 0, 0, -0.5f, 0, "LeftY"});
        if (i % 19 == 0) f.events.push_back({K::Button, 1, 0, 0, 0, "a"});
        if (i % 23 == 0) f.events.push_back({K::Adverts, 1, 3});
        if (i % 29 == 0) f.events.push_back({K::Script, 12, 0, 0, 0, "click Canvas/**/x"});
        if (i == 3) f.events.push_back({K::Screen, 540, 960});
        if (i == 4) f.events.push_back({K::Pause, 1});
        if (i == 5) f.events.push_back({K::ReleaseAll});
        if (i % 31 == 2) {
            ReplayEvent web{K::WebAnswer, i, 3, 0, 0, "HTTP/1.1 404 Not Found"};
            web.status = 404;
            web.tooLarge = i % 2 == 0;
            web.url = "http://127.0.0.1:8080/Config/1/3/ADRuleCfg_Android.json";
            // The zero byte and 0xff at the end show that a body is stored by length and as raw
            // bytes, not as terminated text.
            web.body = std::string(5000, '\x7f') + std::string("\0\xff", 2);
            f.events.push_back(web);
        }
        for (const auto& e : f.events)
            w.Add(e);
        w.EndFrame();
        r.frames.push_back(f);
    }
    // Without Close the file stays as an interrupted run would leave it. The argument is the exit
    // code the reader reports.
    if (end) w.Close(4);
    // The file is read while the writer still exists, so with end false its destructor has had no
    // chance to add anything.
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    r.bytes = ss.str();
    std::filesystem::remove(file);
    return r;
}

void ExpectSameFrames(const std::vector<ReplayFrame>& want, const std::vector<ReplayFrame>& got,
                      size_t count) {
    // The assertion also guards the loop's indexing. The expected list may be longer than count,
    // which lets callers compare just the leading frames.
    ASSERT_EQ(got.size(), count);
    for (size_t i = 0; i < count; ++i) {
        EXPECT_EQ(got[i].dt, want[i].dt) << "frame " << i;
        EXPECT_EQ(got[i].realtime, want[i].realtime) << "frame " << i;
        EXPECT_EQ(got[i].events, want[i].events) << "frame " << i;
    }
}

TEST(ReplayFileTest, ReadsBackEveryFrameToTheBitWindowedAndHeadless) {
    for (bool window : {true, false}) {
        Recorded r = Record(window, 200);
        ReplayReader reader;
        std::string error;
        ASSERT_TRUE(reader.Parse(r.bytes, error)) << error;
        EXPECT_TRUE(reader.complete());
        EXPECT_EQ(reader.exitCode(), 4);
        EXPECT_EQ(reader.header().seed, 77u);
        EXPECT_EQ(reader.header().startTicks, 639000000000000000);
        EXPECT_EQ(reader.header().args,
                  (std::vector<std::string>{"--autoplay", "--ads", "admob:fill=0.5"}));
        ExpectSameFrames(r.frames, reader.frames(), 200);
        // A window's clock is kept to a tenth of a millisecond.
        for (size_t i = 0; i < r.clock.size(); ++i)
            EXPECT_NEAR(reader.frames()[i].realtime, r.clock[i], 0.5e-4) << "frame " << i;
    }
}

TEST(ReplayFileTest, AFileCutAnywhereReadsUpToItsLastWholeFrame) {
    Recorded r = Record(true, 150);
    // Cuts start after the header line, since a file cut inside its header is refused instead of
    // read in part.
    size_t header = r.bytes.find('\n') + 1;
    size_t last = 0;
    for (size_t cut = header; cut < r.bytes.size(); ++cut) {
        ReplayReader reader;
        std::string error;
        ASSERT_TRUE(reader.Parse(r.bytes.substr(0, cut), error))
            << "cut at " << cut << ": " << error;
        EXPECT_FALSE(reader.complete());
        // One more byte may add a frame but must never lose one that a shorter cut already gave.
        ASSERT_GE(reader.frames().size(), last) << "cut at " << cut;
        last = reader.frames().size();
        ExpectSameFrames(r.frames, reader.frames(), last);
    }
    // Even the longest cut, one byte short of the file, may cost at most two of the 150 frames.
    EXPECT_GE(last, 148u);
}

TEST(ReplayFileTest, ARunThatNeverEndedReadsEveryFrameButTheLast) {
    Recorded r = Record(false, 90, false);
    ReplayReader reader;
    std::string error;
    ASSERT_TRUE(reader.Parse(r.bytes, error)) << error;
    EXPECT_FALSE(reader.complete());
    // The 90th frame was begun and ended, but with no Close after it the reader is expected to
    // give only 89.
    ExpectSameFrames(r.frames, reader.frames(), 89);
}

TEST(ReplayFileTest, AChangedByteNeverPlaysAsAWholeRun) {
    Recorded r = Record(true, 120);
    size_t header = r.bytes.find('\n') + 1;
    int refused = 0, tried = 0;
    // Every fifth byte is tried, to keep the run short, and the last 8 bytes of the file are left
    // alone.
    for (size_t at = header; at + 8 < r.bytes.size(); at += 5) {
        std::string bytes = r.bytes;
        // The XOR flips two bits, so the byte is sure to differ from the original.
        bytes[at] = static_cast<char>(bytes[at] ^ 0x24);
        ReplayReader reader;
        std::string error;
        ++tried;
        if (!reader.Parse(bytes, error)) {
            ++refused;
            EXPECT_NE(error.find("is damaged"), std::string::npos) << error;
        } else {
            // A length grown past the end of the file reads as a file cut off there: it
            // plays what comes before, and says it was cut off.
            EXPECT_FALSE(reader.complete()) << "byte " << at;
            EXPECT_LT(reader.frames().size(), r.frames.size()) << "byte " << at;
        }
    }
    // More than 99 in 100 changes must be refused outright; with 1000 tries, for example, at least
    // 991.
    EXPECT_GT(refused, tried * 99 / 100);
}

TEST(ReplayFileTest, HeadersThatAreNotThisVersionsAreRefused) {
    Recorded r = Record(false, 5);
    // The body keeps its leading newline, so each made-up header below is followed by real frames
    // and only the header can be the cause of refusal.
    std::string body = r.bytes.substr(r.bytes.find('\n'));
    struct Case {
        std::string bytes;
        const char* error;
    } cases[] = {
        {"", "is not a rondafel replay"},
        {"garbage\n", "is not a rondafel replay"},
        {"{\"rondafelReplay\":1,\"version\":\"" + std::string(kBuildVersion) + "\"", "cut off"},
        {"{\"rondafelReplay\":1,\"version\":\"0.0.1\",\"seed\":1}" + body,
         "was recorded by rondafel 0.0.1"},
        {"{\"rondafelReplay\":1,\"version\":\"" + std::string(kBuildVersion) + "\"}" + body,
         "its header is not a replay header"},
    };
    for (const Case& c : cases) {
        ReplayReader reader;
        std::string error;
        EXPECT_FALSE(reader.Parse(c.bytes, error)) << c.bytes;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

TEST(ReplayFileTest, RecordsThatMakeNoSenseAreRefused) {
    Recorded r = Record(false, 1);
    std::string head = r.bytes.substr(0, r.bytes.find('\n') + 1);
    // One valid frame made by hand, which lets a case place its bad record before or after it.
    std::string frame = std::string("\x03", 1) + std::string("\x89\x88\x88\x3c", 4) + "\x01";
    // The last case gives its length explicitly, because it holds a zero byte at which a plain
    // literal would end.
    const std::string cases[] = {
        head + "\x01",                                  // a frame before any step
        head + frame + "\x63",                          // an unknown record
        head + "\x0d\x01W" + frame,                     // a key before the first frame
        head + frame + "\x15\x07\x01",                  // a third advertising network
        head + frame + "\x0d\xff\xff\xff\x0f",          // a key name of 4 GB
        head + frame + std::string("\x06\x00\x01", 3),  // bytes after the end
    };
    for (const std::string& bytes : cases) {
        ReplayReader reader;
        std::string error;
        // Only the bytes after the header are printed, since the header is the same in every case.
        EXPECT_FALSE(reader.Parse(bytes, error))
            << testing::PrintToString(bytes.substr(head.size()));
        EXPECT_NE(error.find("is damaged"), std::string::npos) << error;
    }
}

}  // namespace
