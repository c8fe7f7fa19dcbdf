/*
 * Runs one asio context on a thread of its own, created by the first IoContext() call.
 */
#include "platform/net/IoThread.h"

#include <thread>

#include <asio/executor_work_guard.hpp>

namespace platform::detail {

namespace {

class IoThread {
public:
    // The work guard keeps run() from returning while no operation is pending.
    IoThread() : work_(asio::make_work_guard(context_)), thread_([this] { context_.run(); }) {}
    ~IoThread() {
        work_.reset();
        context_.stop();
        thread_.join();
    }
    asio::io_context& Context() { return context_; }

private:
    // Declaration order matters: the thread starts last, once the context and guard exist.
    asio::io_context context_;
    asio::executor_work_guard<asio::io_context::executor_type> work_;
    std::thread thread_;
};

}  // namespace

asio::io_context& IoContext() {
    static IoThread io;
    return io.Context();
}

}  // namespace platform::detail
