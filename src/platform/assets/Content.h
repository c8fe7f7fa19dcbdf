#pragma once
// Where authored and generated content lives, and reading it safely: asset paths are
// relative ("Games/Rondafel/GameSetting"); an absolute path or one that climbs out with
// ".." is refused.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace platform {

class Content {
public:
    // Roots searched in order; the authored content folder first, then generated content.
    static void SetRoots(std::vector<std::filesystem::path> roots);
    static const std::vector<std::filesystem::path>& Roots();
    static void AddRoot(const std::filesystem::path& root);

    static bool IsSafePath(const std::string& path);
    // The first existing file `path + ext` for the extensions in order.
    static std::optional<std::filesystem::path> Resolve(const std::string& path,
                                                        const std::vector<std::string>& exts);
    static std::optional<std::string> ReadFile(const std::filesystem::path& file);
    // Parses a JSON file; a parse error is logged with the file and the byte position.
    static std::optional<nlohmann::json> ReadJson(const std::filesystem::path& file);
};

}  // namespace platform
