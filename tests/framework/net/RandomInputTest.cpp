// Bounded randomized runs of the frame parser and the record decoders on hostile input,
// meant for the sanitizer build: nothing may crash or read past a buffer, and every
// failure is one of the stack's own errors.
#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <vector>

#include "framework/net/CircularBuffer.h"
#include "framework/net/Define.h"
#include "framework/net/GatewayRecords.h"
#include "framework/net/MemoryStream.h"
#include "framework/net/MessagePacker.h"
#include "framework/net/PBPacket.h"
#include "framework/net/PacketParser.h"
#include "login/CMD_MB_LogonFailure.h"
#include "login/CMD_MB_LogonSuccess.h"
#include "login/VisitorLogon.h"
#include "login/protobufLogin.pb.h"
#include "shell/DataCenter.h"
#include "support/NetPump.h"

using namespace LumBasic::Net;
using Bytes = std::vector<uint8_t>;

namespace {

// Both ends of the length range are included, so empty inputs occur too.
Bytes RandomBytes(std::mt19937& rng, size_t maxLength) {
    Bytes b(std::uniform_int_distribution<size_t>(0, maxLength)(rng));
    for (auto& v : b)
        v = static_cast<uint8_t>(rng());
    return b;
}

}  // namespace

TEST(RandomInput, FrameParserSurvivesDamagedStreamsAndDeliversIntactFrames) {
    testsupport::LogCapture quiet;
    // A fixed seed makes a failing round repeatable.
    std::mt19937 rng(20261223);
    for (int round = 0; round < 300; ++round) {
        CircularBuffer sendQueue, recvQueue, unused;
        MemoryStream out(64), in(65535);
        PacketParser sender(unused, sendQueue, out);
        PacketParser receiver(recvQueue, unused, in);
        std::vector<Bytes> sent;
        Bytes stream;
        const int frames = 1 + static_cast<int>(rng() % 6);
        for (int f = 0; f < frames; ++f) {
            // Every fiftieth round may begin with a body of up to 20000 bytes, enough to span
            // several chunks; other bodies stay within 300.
            Bytes body = RandomBytes(rng, f == 0 && round % 50 == 0 ? 20000 : 300);
            sent.push_back(body);
            // The stream is reused for each frame; without the reset a shorter body would be sent
            // together with bytes of the one before.
            out.SetPosition(0);
            out.SetLength(0);
            out.Write(body.data(), body.size());
            sender.SendHandle(out);
        }
        stream.resize(static_cast<size_t>(sendQueue.Length()));
        sendQueue.Read(stream.data(), stream.size(), 0, static_cast<int>(stream.size()));
        const int damage = static_cast<int>(rng() % 4);  // 0: the stream arrives intact
        for (int d = 0; d < damage && !stream.empty(); ++d) {
            // The mask is 1 to 255 and never 0, so each hit changes its byte, though two hits on
            // the same byte can cancel out.
            stream[rng() % stream.size()] ^= static_cast<uint8_t>(1 + rng() % 255);
        }
        // Junk is added independently of the damage, so a stream whose frames are intact can still
        // end in rubbish.
        if (rng() % 5 == 0) {
            const Bytes junk = RandomBytes(rng, 64);
            stream.insert(stream.end(), junk.begin(), junk.end());
        }
        std::vector<Bytes> got;
        bool refused = false;
        size_t at = 0;
        while (at < stream.size() && !refused) {
            // Pieces of 1 to 9000 bytes place the read boundaries anywhere in a frame.
            const size_t n = std::min(stream.size() - at, size_t{1} + rng() % 9000);
            recvQueue.Write(stream.data() + at, 0, static_cast<int>(n));
            at += n;
            // Only runtime_error is accepted here; any other exception leaves the test and fails
            // it. Bodies delivered before the throw stay in got.
            try {
                while (receiver.RecvHandle()) {
                    const auto data = receiver.GetPacket().Data();
                    ASSERT_LE(data.size(), static_cast<size_t>(Define::MaxFrameBody));
                    got.emplace_back(data.begin(), data.end());
                }
            } catch (const std::runtime_error&) {
                refused = true;  // a length below the head: the channel would close
            }
        }
        // Junk may happen to parse as further frames, so only the first sent.size() bodies are
        // compared. The min keeps the range valid when fewer arrived, and the comparison then
        // fails.
        if (damage == 0) {
            const std::vector<Bytes> head(got.begin(),
                                          got.begin() + std::min(got.size(), sent.size()));
            EXPECT_EQ(head, sent) << "round " << round;
        }
    }
}

TEST(RandomInput, RecordDecodersStopAtTheEndOfTheirInput) {
    testsupport::LogCapture quiet;
    std::mt19937 rng(7);
    MessagePacker packer;
    Korvo::Core::DataCenter data;
    int failures = 0;
    for (int round = 0; round < 1500; ++round) {
        // Every tenth input may reach 12000 bytes, so that larger records also get past their
        // first fields.
        const Bytes b = RandomBytes(rng, round % 10 == 0 ? 12000 : 120);
        const std::span<const uint8_t> s(b);
        // Counts the two expected kinds of refusal and lets everything else escape as a failure.
        auto attempt = [&](auto&& decode) {
            try {
                decode();
            } catch (const std::out_of_range&) {
                ++failures;
            } catch (const std::runtime_error&) {
                ++failures;
            }
        };
        attempt([&] { Packet::Deserialize<ClientConnectKey>(s); });
        attempt([&] { Packet::Deserialize<CMD_GW_C_Register2>(s); });
        attempt([&] { Packet::Deserialize<CMD_GW_S_ResultBind3>(s); });
        attempt([&] { Packet::Deserialize<CMD_GW_S_CloseConnect2>(s); });
        attempt([&] { Packet::Deserialize<Korvo::Login::CMD_MB_LogonFailure>(s); });
        // Also stores the decoded record, so the code that consumes it meets random field values
        // as well.
        attempt([&] {
            auto r = Packet::Deserialize<Korvo::Login::CMD_MB_LogonSuccess>(s);
            Korvo::Login::StoreLogonSuccess(*r, data);
        });
        attempt([&] {
            PBPacket<protobufLogin::PBF_MB_CustomUserDataInfo> p;
            p.FromData(s, static_cast<int64_t>(b.size()));
        });
        // Random bytes as an envelope: fewer than 12 cannot hold the head and must be refused.
        attempt([&] {
            MemoryStream m;
            m.Write(b.data(), b.size());
            packer.DeserializeFrom(m);
        });
    }
    // Guards the test itself: with no refusals at all, the error paths would not have been
    // exercised.
    EXPECT_GT(failures, 0);
}
