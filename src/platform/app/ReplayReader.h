#pragma once
// Reads a whole replay file and checks it before anything plays: the header must come
// from this very version, every checksum must hold and every record must be whole and
// sensible. A file that simply stops (the recorded run crashed or was killed) is read up
// to its last whole frame.
#include <string>
#include <vector>

#include "platform/app/ReplayData.h"

namespace platform {

class ReplayReader {
public:
    // False with `error` (naming the file) when it cannot be read, is damaged, or was
    // recorded by another version.
    bool Load(const std::string& file, std::string& error);
    const ReplayHeader& header() const { return header_; }
    const std::vector<ReplayFrame>& frames() const { return frames_; }
    // The recorded run quit normally (else the file was cut off).
    bool complete() const { return complete_; }
    int exitCode() const { return exitCode_; }

    // Parses the bytes of a file (the same checks as Load).
    bool Parse(const std::string& bytes, std::string& error);

private:
    bool ParseHeader(const std::string& line, std::string& error);
    ReplayHeader header_;
    std::vector<ReplayFrame> frames_;
    bool complete_ = false;
    int exitCode_ = 0;
};

}  // namespace platform
