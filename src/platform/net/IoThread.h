#pragma once
// The one socket I/O thread of the process. Platform-internal: only the socket layer's
// sources include this header.
#include <asio/io_context.hpp>

namespace platform::detail {

// Started on first use, stopped and joined at process exit.
asio::io_context& IoContext();

}  // namespace platform::detail
