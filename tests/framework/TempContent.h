#pragma once
// A content root of its own for a test: files written into it are found by asset paths,
// and the previous roots come back when it goes.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/assets/Content.h"

namespace rondafel_test {

class TempContent {
public:
    TempContent() : old_(platform::Content::Roots()) {
        root_ =
            std::filesystem::temp_directory_path() /
            ("rondafel-framework-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
        std::filesystem::create_directories(root_);
        platform::Content::SetRoots({root_});
    }
    ~TempContent() {
        platform::Content::SetRoots(old_);
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    void Write(const std::string& path, const std::string& text) const {
        auto file = root_ / path;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }

private:
    static inline int counter_ = 0;
    std::vector<std::filesystem::path> old_;
    std::filesystem::path root_;
};

}  // namespace rondafel_test
