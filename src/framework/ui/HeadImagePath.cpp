#include "framework/ui/HeadImagePath.h"

#include <vector>

namespace LumBasic::UI {

std::string HeadImagePath::Trimmed(const std::string& url) {
    // On this platform '/' and NUL cannot be part of a file name, and NUL not of a path.
    const std::string invalid("/\0", 2);
    const size_t first = url.find_first_not_of(invalid);
    if (first == std::string::npos) return "";
    return url.substr(first, url.find_last_not_of(invalid) - first + 1);
}

std::filesystem::path HeadImagePath::Relative(const std::string& url) {
    std::string name = Trimmed(url);
    for (size_t at = name.find("http://"); at != std::string::npos; at = name.find("http://", at))
        name.erase(at, 7);
    for (char& c : name) {
        if (c == ':') c = '.';
        if (c == '\0') c = '_';
    }
    // Segments by slash; dot segments are resolved without ever going above the folder.
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        std::string part = name.substr(start, end - start);
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(std::move(part));
        }
        start = end + 1;
    }
    if (parts.empty()) return "_";
    std::filesystem::path relative;
    for (const auto& part : parts)
        relative /= part;
    return relative;
}

bool HeadImagePath::IsJpeg(const std::filesystem::path& relative) {
    return relative.filename().string().ends_with(".jpg");
}

}  // namespace LumBasic::UI
