#pragma once
// Player head pictures by web address: each downloaded once and kept in the data folder,
// made into 256 x 256 sprites, cached in memory, and reported through one callback. An
// address that is not a web address, or a picture that cannot be had, gives a generated
// default picture.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/render/Sprite.h"
#include "platform/routine/Routine.h"

namespace LumBasic::UI {

class HeadTool {
public:
    using Finished =
        std::function<void(const std::string& url, std::shared_ptr<platform::Sprite> sprite)>;

    // `host` runs the loading routines.
    explicit HeadTool(platform::Component* host);
    ~HeadTool();
    HeadTool(const HeadTool&) = delete;
    HeadTool& operator=(const HeadTool&) = delete;

    void Load(const std::string& url);
    void ClearAll();
    // Creates the folder if needed and writes a new file; an existing file is an error.
    static bool Save(const std::vector<uint8_t>& data, const std::filesystem::path& path);

    Finished OnFinsh;

    std::shared_ptr<platform::Sprite> defaultHead;
    std::unordered_map<std::string, std::shared_ptr<platform::Sprite>> headDic;
    std::unordered_map<std::string, bool> loadDic;
    platform::Ref<platform::Component> mono;
    int _w = 256;
    int _h = 256;
    std::filesystem::path filePath;

private:
    void FirstUse();
    platform::Routine LoadRoutine(std::string url);
    void Report(const std::string& url, const std::shared_ptr<platform::Sprite>& sprite);

    std::vector<platform::RoutineHandle> routines_;
};

}  // namespace LumBasic::UI
