#pragma once
// Where a head picture downloaded from an address is kept: the address made into a
// relative path under the picture folder ("http://host:8080/a/b.jpg" is
// "host.8080/a/b.jpg"). Whatever the address holds, the path never leaves the folder.
#include <filesystem>
#include <string>

namespace LumBasic::UI {

class HeadImagePath {
public:
    // The address with the characters that cannot end a file name trimmed from both ends,
    // "http://" removed and every ":" made "."; this is also what is downloaded.
    static std::string Trimmed(const std::string& url);
    // A relative path inside the picture folder: empty, "." and ".." segments do not climb
    // out, NULs become "_", and an address with no name left is stored as "_".
    static std::filesystem::path Relative(const std::string& url);
    // True when the stored picture is JPEG-encoded (its name ends in ".jpg").
    static bool IsJpeg(const std::filesystem::path& relative);
};

}  // namespace LumBasic::UI
