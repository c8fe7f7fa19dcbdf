/*
 * Creates a uniquely named folder with mkdtemp, which rewrites the pattern in place, and removes
 * it through an error_code so a failed removal does not throw.
 */
#include "support/TempFolder.h"

#include <stdlib.h>

#include <stdexcept>
#include <string>

namespace testsupport {

TempFolder::TempFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "rondafel-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
    path_ = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

}  // namespace testsupport
