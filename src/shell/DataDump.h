#pragma once
// Writes the DataCenter entries whose values are texts or numbers as one JSON object, so
// that runs can be checked from outside (--dump-data).
#include <string>

namespace Korvo::Core {
class DataCenter;
}

namespace shell {

// False (and logged) when the file cannot be written.
bool WriteDataDump(const Korvo::Core::DataCenter& data, const std::string& file);

}  // namespace shell
