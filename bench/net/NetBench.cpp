// The gateway stack's costs: framing against the bare byte substitution, the logon
// record codec, and a loopback round trip through the whole stack against a bare Asio echo.
#include <benchmark/benchmark.h>

#include <string>
#include <thread>
#include <vector>

#include <asio/ip/tcp.hpp>
#include <asio/read.hpp>
#include <asio/write.hpp>

#include "framework/net/AChannel.h"
#include "framework/net/ByteSubstitution.h"
#include "framework/net/CircularBuffer.h"
#include "framework/net/Define.h"
#include "framework/net/MemoryStream.h"
#include "framework/net/NetMgr.h"
#include "framework/net/OneThreadSynchronizationContext.h"
#include "framework/net/PacketParser.h"
#include "framework/net/SingleSession.h"
#include "framework/net/TService.h"
#include "login/CMD_MB_LogonSuccess.h"
#include "platform/core/Log.h"

using namespace LumBasic::Net;

namespace {

// One substitution pass: a table lookup per byte, from one buffer into another. Kept
// scalar: GCC's vectorizer would assemble the looked-up bytes into vector registers by
// shifts, slower than plain byte stores, which would lower the floor's bar. Unrolled and
// aligned so that where the loop lands in the binary does not move the figure (a tight
// loop across a 32-byte boundary ran a third slower in one build than in another).
__attribute__((optimize("no-tree-vectorize"), aligned(64))) void Substitute(
    const uint8_t* __restrict from, uint8_t* __restrict to, size_t n,
    const uint8_t* __restrict table) {
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        for (int k = 0; k < 8; ++k)
            to[i + k] = table[from[i + k]];
    }
    for (; i < n; ++i)
        to[i] = table[from[i]];
}

// The floor of the frame codec: the substitution alone, with the send table into a second
// buffer and back with the receive table (so every iteration sees the same body). The
// codec does this and the checksum, the head and its queues besides.
void BM_CodecFloor(benchmark::State& state) {
    const size_t n = static_cast<size_t>(state.range(0));
    std::string error;
    if (!PacketParser::ByteMapReady(error)) state.SkipWithError(error.c_str());
    // One block, the halves a cache line apart: where the allocator happens to put two
    // buffers must not decide the figure (at a distance of a multiple of 4 KiB, loads wait
    // on unrelated stores).
    std::vector<uint8_t> block(2 * n + 64);
    uint8_t* body = block.data();
    uint8_t* wire = block.data() + n + 64;
    for (size_t i = 0; i < n; ++i)
        body[i] = static_cast<uint8_t>(i * 13);
    for (auto _ : state) {
        Substitute(body, wire, n, PacketParser::g_SendByteMap.data());
        benchmark::ClobberMemory();
        Substitute(wire, body, n, PacketParser::g_RecvByteMap.data());
        benchmark::DoNotOptimize(body);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * n));
}
BENCHMARK(BM_CodecFloor)->Arg(64)->Arg(1024)->Arg(8192);

// One body framed (substitution and checksum), carried to a receiver and parsed back.
void BM_FrameRoundTrip(benchmark::State& state) {
    const size_t n = static_cast<size_t>(state.range(0));
    CircularBuffer sendQueue, recvQueue, unused;
    MemoryStream body(n), received(65535);
    PacketParser sender(unused, sendQueue, body);
    PacketParser receiver(recvQueue, unused, received);
    std::vector<uint8_t> plain(n);
    for (size_t i = 0; i < n; ++i)
        plain[i] = static_cast<uint8_t>(i * 13);
    std::vector<uint8_t> wire(n + 4);
    for (auto _ : state) {
        body.SetPosition(0);
        body.SetLength(0);
        body.Write(plain.data(), n);
        sender.SendHandle(body);
        const int len = static_cast<int>(sendQueue.Length());
        sendQueue.Read(wire.data(), wire.size(), 0, len);
        recvQueue.Write(wire.data(), 0, len);
        if (!receiver.RecvHandle()) state.SkipWithError("frame not parsed");
        benchmark::DoNotOptimize(receiver.GetPacket().GetBuffer());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * n));
}
BENCHMARK(BM_FrameRoundTrip)->Arg(64)->Arg(1024)->Arg(8192);

// The same with the substitution held to the scalar path, for the figure on processors
// without the wide one.
void BM_FrameRoundTripScalar(benchmark::State& state) {
    ByteSubstitution::UseAtMost(ByteSubstitution::Width::Scalar);
    BM_FrameRoundTrip(state);
    ByteSubstitution::UseAtMost(ByteSubstitution::Width::Vbmi);
}
BENCHMARK(BM_FrameRoundTripScalar)->Arg(1024);

void BM_LogonRecordCodec(benchmark::State& state) {
    auto record = std::make_unique<Korvo::Login::CMD_MB_LogonSuccess>();
    record->nIDUser = 10001;
    for (int i = 0; i < 12; ++i)
        record->arrcNickName[i] = u'a' + i;
    for (int i = 0; i < 30; ++i)
        record->arrcAccounts[i] = u'0' + i % 10;
    for (int i = 0; i < 40; ++i)
        record->arrcHeadImage[i] = 'h';
    record->nSizeDataCustom = 60;
    std::vector<uint8_t> buffer(Define::SOCKET_TCP_PACKET);
    auto back = std::make_unique<Korvo::Login::CMD_MB_LogonSuccess>();
    for (auto _ : state) {
        int64_t size = 0;
        record->ToData(buffer, size);
        back->FromData(std::span<const uint8_t>(buffer.data(), static_cast<size_t>(size)), size);
        benchmark::DoNotOptimize(back->lUserEPScore);
    }
}
BENCHMARK(BM_LogonRecordCodec);

constexpr size_t kEchoBytes = 64;
constexpr int kCountedRoundTrips = 20000;

// A session sends 64 bytes to an echo server built on the same stack and waits for them.
void BM_LoopbackRoundTrip(benchmark::State& state) {
    platform::Log::SetEchoInfo(false);
    auto& context = OneThreadSynchronizationContext::Instance();
    MessagePacker packer;
    std::shared_ptr<AChannel> peer;
    TService server(*platform::IPEndPoint::Parse("127.0.0.1", 0), [&](AChannel& c) {
        peer = c.shared_from_this();
        c.ReadCallback.Add([&](MemoryStream& s) {
            MPInfo in = packer.DeserializeFrom(s);
            MPInfo out(std::move(in.data), in.dataSize, in.mainId, in.subId, 0, in.nIndex - 1, 0);
            peer->Send(packer.SerializeTo(out));
        });
        c.Start();
    });
    NetMgr net;
    net.AddSession(enSocketType::Game,
                   std::make_unique<SingleSession>(enSocketType::Game, net.m_service,
                                                   net.m_messageDispatch, 1000.0f));
    net.SetSessionAddress(enSocketType::Game, std::any(server.LocalEndPoint()));
    int answers = 0;
    net.m_messageDispatch.RegisterRequest(
        5, 1, enSocketType::Game,
        MessageHandler(&answers, &answers, [&](std::span<const uint8_t>) { ++answers; }));
    const std::vector<uint8_t> body(kEchoBytes, 3);
    auto roundTrip = [&] {
        const int want = answers + 1;
        net.SendPacket(body, 5, 1, enSocketType::Game);
        while (answers < want) {
            context.Update();
            net.OnUpdate();
            server.Update();
            // Waiting, the caller gives the processor up as a blocking read would, so the
            // socket threads run at once where they share its core.
            if (answers < want) std::this_thread::yield();
        }
    };
    roundTrip();  // connects
    for (auto _ : state)
        roundTrip();
    net.ClearAll();
}
BENCHMARK(BM_LoopbackRoundTrip)->UseRealTime();
// A fixed count of round trips, to count system calls per round trip under strace.
BENCHMARK(BM_LoopbackRoundTrip)->UseRealTime()->Iterations(kCountedRoundTrips);

// The same exchange with Asio alone: a blocking client and an echo thread.
void BM_RawAsioEcho(benchmark::State& state) {
    asio::io_context io;
    asio::ip::tcp::acceptor acceptor(io, {asio::ip::make_address("127.0.0.1"), 0});
    std::thread echo([&] {
        asio::ip::tcp::socket s(io);
        acceptor.accept(s);
        s.set_option(asio::ip::tcp::no_delay(true));
        std::vector<uint8_t> buf(kEchoBytes + 16);
        asio::error_code ec;
        while (!ec) {
            asio::read(s, asio::buffer(buf), ec);
            if (!ec) asio::write(s, asio::buffer(buf), ec);
        }
    });
    asio::ip::tcp::socket client(io);
    client.connect(acceptor.local_endpoint());
    client.set_option(asio::ip::tcp::no_delay(true));
    // Frame head and envelope head ride along, as in the stack's exchange.
    std::vector<uint8_t> out(kEchoBytes + 16, 3), in(kEchoBytes + 16);
    for (auto _ : state) {
        asio::write(client, asio::buffer(out));
        asio::read(client, asio::buffer(in));
    }
    client.close();
    echo.join();
}
BENCHMARK(BM_RawAsioEcho)->UseRealTime();
BENCHMARK(BM_RawAsioEcho)->UseRealTime()->Iterations(kCountedRoundTrips);

}  // namespace
