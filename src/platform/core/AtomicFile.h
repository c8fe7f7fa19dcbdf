#pragma once
// Reports and dumps are written whole or not at all: into a temporary file beside the
// target, then renamed over it, so a reader (or a run cut short) never finds a truncated
// file and a failed write leaves the previous one in place.
#include <string>
#include <string_view>

namespace platform {

// False with `error` ("cannot write FILE: reason") when the file could not be written.
bool WriteFileAtomically(const std::string& file, std::string_view contents, std::string& error);

}  // namespace platform
