/*
 * Turns relative asset paths into files under an ordered list of root folders and reads them as
 * text or JSON. The list is worked out on first use from the environment and the program's own
 * place; SetRoots replaces it and AddRoot appends to it. Loaders call Resolve first, which checks
 * the path, and hand its result to ReadFile or ReadJson, which do not check it again.
 */
#include "platform/assets/Content.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/Log.h"

namespace platform {
namespace {
// The content is found from where the program is, never from a path compiled in: an
// installed program has it in ../share/rondafel/content; the top of a build tree holds
// content (a link to the checkout's) and generated-content, found from any program below
// it. RONDAFEL_CONTENT (folders separated by ':') comes first.
std::vector<std::filesystem::path> DefaultRoots() {
    namespace fs = std::filesystem;
    std::vector<fs::path> roots;
    if (const char* env = std::getenv("RONDAFEL_CONTENT")) {
        std::string list = env;
        // Empty entries are skipped: "a::b" gives "a" from start 0, nothing at start 2 and "b"
        // from start 3, then start 5 ends the loop.
        for (size_t start = 0; start <= list.size();) {
            size_t end = std::min(list.find(':', start), list.size());
            if (end > start) roots.emplace_back(list.substr(start, end - start));
            start = end + 1;
        }
    }
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return roots;
    fs::path dir = exe.parent_path();
    if (fs::path installed = dir / ".." / "share" / "rondafel" / "content";
        fs::is_directory(installed, ec)) {
        roots.push_back(installed.lexically_normal());
        return roots;
    }
    for (fs::path build = dir; !build.empty(); build = build.parent_path()) {
        if (fs::is_directory(build / "content", ec) &&
            fs::is_directory(build / "generated-content", ec)) {
            roots.push_back(build / "content");
            roots.push_back(build / "generated-content");
            break;
        }
        // The parent of the root folder is the root folder itself, so without this test the walk
        // would not end.
        if (build == build.root_path()) break;
    }
    return roots;
}

std::vector<std::filesystem::path>& RootList() {
    static std::vector<std::filesystem::path> roots = DefaultRoots();
    return roots;
}
}  // namespace

void Content::SetRoots(std::vector<std::filesystem::path> roots) {
    RootList() = std::move(roots);
}
const std::vector<std::filesystem::path>& Content::Roots() {
    return RootList();
}
void Content::AddRoot(const std::filesystem::path& root) {
    RootList().push_back(root);
}

bool Content::IsSafePath(const std::string& path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos) return false;
    std::filesystem::path p(path);
    // Only a whole part equal to ".." is refused: "a..b/c" passes, "Games/../x" does not.
    for (auto& part : p)
        if (part == "..") return false;
    return true;
}

std::optional<std::filesystem::path> Content::Resolve(const std::string& path,
                                                      const std::vector<std::string>& exts) {
    if (!IsSafePath(path)) {
        Log::Error("refused asset path \"" + path + "\"");
        return std::nullopt;
    }
    // Roots are the outer loop, so a file in an earlier root wins even when a later root has one
    // with an earlier extension. The extension is appended, not substituted, which keeps dots in
    // names.
    for (auto& root : RootList())
        for (auto& ext : exts) {
            std::filesystem::path f = root / (path + ext);
            std::error_code ec;
            if (std::filesystem::is_regular_file(f, ec)) return f;
        }
    return std::nullopt;
}

std::optional<std::string> Content::ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    // An empty file gives an empty string, not nullopt.
    ss << in.rdbuf();
    return ss.str();
}

std::optional<nlohmann::json> Content::ReadJson(const std::filesystem::path& file) {
    auto text = ReadFile(file);
    if (!text) {
        Log::Error("cannot read " + file.string());
        return std::nullopt;
    }
    try {
        return nlohmann::json::parse(*text);
    } catch (const nlohmann::json::parse_error& e) {
        // Report the line and column too: byte offsets are hard to find in an editor.
        size_t byte = e.byte > 0 ? e.byte - 1 : 0;
        size_t line = 1, col = 1;
        for (size_t i = 0; i < byte && i < text->size(); ++i) {
            if ((*text)[i] == '\n') {
                ++line;
                col = 1;
            } else {
                ++col;
            }
        }
        Log::Error(file.string() + ":" + std::to_string(line) + ":" + std::to_string(col) +
                   ": malformed JSON (byte " + std::to_string(e.byte) + "): " + e.what());
        return std::nullopt;
    }
}

}  // namespace platform
