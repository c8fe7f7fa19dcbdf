/*
 * Moves frames between a TCP socket and two circular buffers. The socket's completions are posted
 * to the main thread and find the channel through a weak pointer, so the buffers and flags are
 * changed there alone and a late completion for a channel that is gone does nothing. Start
 * connects and, once connected, begins receiving and asks the service for a first send. Every end,
 * be it an error, a close or a drained queue, goes through the service's Remove, which disposes
 * the channel.
 */
#include "framework/net/TChannel.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "foundation/LogHelper.h"
#include "foundation/XDebug.h"
#include "framework/net/AService.h"
#include "framework/net/CircularBuffer.h"
#include "framework/net/MemoryStream.h"
#include "framework/net/MessageError.h"
#include "framework/net/MessageResPool.h"
#include "framework/net/OneThreadSynchronizationContext.h"
#include "framework/net/PacketParser.h"
#include "platform/net/TcpSocket.h"

namespace LumBasic::Net {

TChannel::TChannel(AService& service, const platform::IPEndPoint& ipEndPoint)
    : AChannel(service, ChannelType::Connect) {
    Init();
    remoteAddress = ipEndPoint;
    socket = std::make_unique<platform::TcpSocket>();
}

TChannel::TChannel(AService& service, const platform::DnsEndPoint& endPoint)
    : AChannel(service, ChannelType::Connect), remoteHost(endPoint) {
    Init();
    socket = std::make_unique<platform::TcpSocket>();
}

TChannel::TChannel(AService& service, std::unique_ptr<platform::TcpSocket> accepted)
    : AChannel(service, ChannelType::Accept), socket(std::move(accepted)) {
    Init();
    remoteAddress = socket->RemoteEndPoint();
    // An accepted socket is connected: Start begins receiving instead of connecting.
    isConnected = true;
}

TChannel::~TChannel() {
    Dispose();
}

void TChannel::Init() {
    // The queue exists before the first socket, so it outlives the I/O thread at exit.
    OneThreadSynchronizationContext::Instance();
    readStream = MessageResPool::CreatMemoryStream("message", 65535);
    recvBuffer = MessageResPool::CreatCBuffer();
    sendBuffer = MessageResPool::CreatCBuffer();
    parser = std::make_unique<PacketParser>(*recvBuffer, *sendBuffer, *readStream);
}

// Needs a shared_ptr that already owns the channel: called from a constructor, shared_from_this
// would throw. Start and the sends therefore have to wait until the channel has been made.
std::weak_ptr<TChannel> TChannel::Weak() {
    return std::static_pointer_cast<TChannel>(shared_from_this());
}

// A client channel passes here twice: the first call only connects, and OnConnectComplete calls
// again with isConnected set. An accepted channel goes straight to receiving.
void TChannel::Start() {
    if (!socket) return;
    if (!isConnected) {
        auto done = [weak = Weak()](int error) {
            OneThreadSynchronizationContext::Instance().Post([weak, error] {
                if (auto self = weak.lock()) self->OnConnectComplete(error);
            });
        };
        if (remoteHost)
            socket->ConnectAsync(*remoteHost, std::move(done));
        else
            socket->ConnectAsync(remoteAddress, std::move(done));
        return;
    }
    if (!isRecving) {
        isRecving = true;
        RecvAsync();
    }
    // Frames given to Send before the connection stood are still queued; the next service Update
    // writes them.
    Service().MarkNeedStartSend(Id());
}

void TChannel::OnConnectComplete(int error) {
    // The channel can be disposed while its completion waits in the queue.
    if (!socket) return;
    if (error != 0) {
        if (remoteHost && error == platform::TcpSocket::HostNotFound)
            XDebug::LogError("cannot resolve host \"" + remoteHost->host + "\"", LogHelper::Net);
        OnError(error);
        return;
    }
    if (remoteHost) remoteAddress = socket->RemoteEndPoint();
    isConnected = true;
    OnConnect();
    // A connect handler may have closed the channel, which leaves no socket to receive from.
    if (socket) Start();
}

void TChannel::RecvAsync() {
    socket->StartReceive([weak = Weak()](int error, const uint8_t* data, size_t n) {
        OneThreadSynchronizationContext::Instance().Post([weak, error, data, n] {
            if (auto self = weak.lock()) self->OnRecvComplete(error, data, n);
        });
    });
}

void TChannel::OnRecvComplete(int error, const uint8_t* data, size_t n) {
    if (isCloseing || !socket) return;
    if (error != 0) {
        OnError(error);
        return;
    }
    // A receive of zero bytes is how TCP reports that the peer has ended its side.
    if (n == 0) {
        OnError(MessageError::RemoteShut);
        return;
    }
    // The bytes lie in the socket's own buffer, so they are copied out before ReleaseReceive gives
    // that buffer back for the next receive.
    recvBuffer->Write(data, 0, static_cast<int>(n));
    socket->ReleaseReceive();
    try {
        // One receive can bring several frames or only part of one, so this runs until no whole
        // frame is left. The parser is tested in each round because a read handler may close the
        // channel, and Dispose resets the parser.
        while (parser && parser->RecvHandle()) {
            OnRead(parser->GetPacket());
        }
    } catch (const std::exception& e) {
        XDebug::LogError(e.what(), LogHelper::Net);
        // What a read handler throws also lands here, perhaps after it closed the channel itself;
        // then there is nothing left to report.
        if (socket) OnError(MessageError::DataParser);
    }
}

void TChannel::Send(MemoryStream& stream) {
    if (IsDisposed()) throw std::logic_error("TChannel已经被Dispose, 不能发送消息");
    if (isCloseing || !RoomFor(stream.Length())) return;
    parser->SendHandle(stream);
    // While a write waits, the frame only joins the queue: OnSendComplete carries on with it.
    if (!isSending) StartSend();
}

void TChannel::SendFramed(std::span<const uint8_t> frames) {
    if (IsDisposed()) throw std::logic_error("TChannel已经被Dispose, 不能发送消息");
    if (isCloseing || !RoomFor(static_cast<int64_t>(frames.size()))) return;
    sendBuffer->Write(frames.data(), 0, static_cast<int>(frames.size()));
    if (!isSending) StartSend();
}

int64_t TChannel::QueuedBytes() const {
    return sendBuffer ? sendBuffer->Length() : 0;
}

bool TChannel::RoomFor(int64_t bytes) {
    // The limit itself is still allowed: with 4194000 bytes queued, 304 more make 4194304 and
    // pass, 305 close the connection.
    if (QueuedBytes() + bytes <= kMaxQueuedBytes) return true;
    XDebug::LogError("TChannel " + std::to_string(Id()) + ": the peer " +
                         RemoteAddress().ToString() + " leaves " + std::to_string(QueuedBytes()) +
                         " bytes unread; the connection is closed",
                     LogHelper::Net);
    // The queue goes with the channel: nothing is kept for a peer that did not read it.
    OnError(MessageError::SendQueueFull);
    return false;
}

void TChannel::StartSend() {
    // Before the connection stands the frames simply stay queued.
    if (!isConnected || !socket) return;
    // What the socket takes at once goes from the queue's own storage, on this thread;
    // only the rest waits on the I/O thread for room.
    for (;;) {
        const int64_t length = sendBuffer->Length();
        if (length == 0) {
            isSending = false;
            // Completes a Close that found bytes in the queue. Remove disposes the channel, so
            // nothing may touch the buffers after it.
            if (isCloseing) Service().Remove(Id());
            return;
        }
        // One write stays within the first chunk, as chunks are separate blocks. If a chunk had
        // 100 bytes, FirstIndex 90 and 30 queued bytes would give a write of 10, then one of 20
        // from the next chunk.
        const int count = static_cast<int>(
            std::min<int64_t>(CircularBuffer::ChunkSize - sendBuffer->FirstIndex, length));
        const uint8_t* from = sendBuffer->First() + sendBuffer->FirstIndex;
        const size_t taken = socket->TrySend(from, count);
        Sent(taken);
        if (taken < static_cast<size_t>(count)) break;
    }
    // The bytes on their way stay in the queue until OnSendComplete counts them off. The flag
    // keeps Send from writing the same bytes a second time meanwhile.
    isSending = true;
    const int count = static_cast<int>(std::min<int64_t>(
        CircularBuffer::ChunkSize - sendBuffer->FirstIndex, sendBuffer->Length()));
    socket->SendAsync(sendBuffer->First() + sendBuffer->FirstIndex, count,
                      [weak = Weak()](int error, size_t sent) {
                          OneThreadSynchronizationContext::Instance().Post([weak, error, sent] {
                              if (auto self = weak.lock()) self->OnSendComplete(error, sent);
                          });
                      });
}

void TChannel::Sent(size_t bytes) {
    sendBuffer->FirstIndex += static_cast<int>(bytes);
    // Equality is enough, because no write reaches past the end of the chunk. The used chunk
    // leaves the queue and reading starts at the front of the next.
    if (sendBuffer->FirstIndex == CircularBuffer::ChunkSize) {
        sendBuffer->FirstIndex = 0;
        sendBuffer->RemoveFirst();
    }
}

void TChannel::OnSendComplete(int error, size_t sent) {
    if (!socket) return;
    isSending = false;
    if (error != 0) {
        OnError(error);
        return;
    }
    if (sent == 0) {
        OnError(MessageError::RemoteShut);
        return;
    }
    Sent(sent);
    StartSend();
}

void TChannel::OnError(int e) {
    // Handlers and Remove may let go of the last references; this one keeps the object alive to
    // the end of the method.
    auto keep = shared_from_this();
    XDebug::Log("TChanne OnError:" + std::to_string(e), LogHelper::Net);
    // Handlers run before Remove, so they still see a channel that is not disposed.
    AChannel::OnError(e);
    Service().Remove(Id());
}

void TChannel::Close() {
    if (isCloseing || IsDisposed()) return;
    if (sendBuffer->Length() == 0) {
        Service().Remove(Id());
        return;
    }
    // Queued bytes still go out: StartSend removes the channel once the queue is empty. Until then
    // Send drops new frames and received data is ignored.
    isCloseing = true;
}

void TChannel::Dispose() {
    // Remove and the destructor both come here; the second call has nothing to do.
    if (IsDisposed()) return;
    AChannel::Dispose();
    if (socket) {
        // The socket closes before the buffers return to the pool, since a waiting write holds a
        // pointer into sendBuffer.
        socket->Close();
        socket.reset();
    }
    // The parser works on the three buffers below, so it goes before them.
    parser.reset();
    MessageResPool::ReleaseMemoryStream(std::move(readStream));
    MessageResPool::ReleaseCBuffer(std::move(recvBuffer));
    MessageResPool::ReleaseCBuffer(std::move(sendBuffer));
}

}  // namespace LumBasic::Net
