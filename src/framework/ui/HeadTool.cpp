/*
 * Turns picture addresses into sprites and hands each result to OnFinsh. Load answers at once from
 * the default picture or headDic; otherwise it starts LoadRoutine on the host component. The
 * routine tries the stored file first, then downloads, scales and saves the picture, and finally
 * caches the sprite. loadDic marks addresses in progress, so repeated requests share one load.
 * OnFinsh should be set before Load, since a result may be reported before Load returns.
 */
#include "framework/ui/HeadTool.h"

#include <cstdio>
#include <fstream>

#include "foundation/CommonTool.h"
#include "foundation/LogHelper.h"
#include "foundation/XDebug.h"
#include "framework/ui/HeadImagePath.h"
#include "platform/device/SystemInfo.h"
#include "platform/web/WebRequest.h"
#include "platform/web/WebTexture.h"

namespace LumBasic::UI {

namespace fs = std::filesystem;
using platform::Texture2D;

HeadTool::HeadTool(platform::Component* host) : mono(host) {}

HeadTool::~HeadTool() {
    // The routines point at this tool: they end with it.
    if (auto* host = mono.get())
        for (auto& routine : routines_)
            host->StopRoutine(routine);
    OnFinsh = nullptr;
}

void HeadTool::FirstUse() {
    // defaultHead doubles as the "already set up" flag, so filePath is ready whenever a routine
    // starts from Load.
    if (defaultHead) return;
    filePath = platform::SystemInfo::dataFolder() / "HeadImage";
    auto picture = std::make_shared<Texture2D>(_w, _h, platform::Color::white());
    const platform::Color green(0, 1, 0, 1);
    for (int y = 0; y < _h; ++y)
        for (int x = 0; x < _w; ++x)
            if (x < 8 || y < 8) picture->SetPixel(x, y, green);
    picture->Apply();
    defaultHead = platform::Sprite::Create(std::move(picture), {0.5f, 0.5f});
}

void HeadTool::Load(const std::string& url) {
    FirstUse();
    if (url.find("http://") == std::string::npos) {
        Report(url, defaultHead);
        return;
    }
    if (auto found = headDic.find(url); found != headDic.end()) {
        Report(url, found->second);
        return;
    }
    if (loadDic.count(url)) return;  // its result is on its way
    auto* host = mono.get();
    if (!host) return;
    // Handles of finished routines are dropped here, so the list does not grow with every picture
    // loaded.
    std::erase_if(routines_, [](const platform::RoutineHandle& h) { return h.done(); });
    routines_.push_back(host->StartRoutine(LoadRoutine(url)));
}

void HeadTool::ClearAll() {
    headDic.clear();
    loadDic.clear();
}

bool HeadTool::Save(const std::vector<uint8_t>& data, const fs::path& path) {
    std::error_code ec;
    // The error code is not examined: if the folder could not be made, opening the file fails and
    // is logged below.
    fs::create_directories(path.parent_path(), ec);
    // "x": a new file only, never over an existing one.
    std::FILE* file = std::fopen(path.c_str(), "wbx");
    if (!file) {
        XDebug::LogErrorFormat(LogHelper::HIGHBIT, "cannot save {0}", path.string());
        return false;
    }
    const bool ok = std::fwrite(data.data(), 1, data.size(), file) == data.size();
    // fclose comes first so the file is closed even after a short write; its result counts because
    // buffered data may only reach the disk then.
    return std::fclose(file) == 0 && ok;
}

void HeadTool::Report(const std::string& url, const std::shared_ptr<platform::Sprite>& sprite) {
    if (OnFinsh) OnFinsh(url, sprite);
}

// The address is taken by value because the routine outlives the call to Load and still needs it
// after each wait.
platform::Routine HeadTool::LoadRoutine(std::string url) {
    const fs::path stored = filePath / HeadImagePath::Relative(url);
    loadDic[url] = true;
    std::shared_ptr<Texture2D> picture;
    std::error_code ec;
    if (fs::is_regular_file(stored, ec)) {
        std::ifstream in(stored, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
        picture = std::make_shared<Texture2D>();
        if (picture->LoadImage(bytes)) {
            picture->Apply();
            co_await platform::Wait::NextFrame();
        } else {
            // A damaged stored picture is only a copy: it is fetched again.
            XDebug::LogErrorFormat(LogHelper::HIGHBIT, "{0} is not texture", stored.string());
            fs::remove(stored, ec);
            // An empty picture is what sends control into the download branch below.
            picture.reset();
        }
    }
    if (!picture) {
        auto www = platform::WebRequest::Get(HeadImagePath::Trimmed(url));
        www->SendWebRequest();
        // A named awaiter over a plain pointer: GCC 12 mishandles a temporary lambda that
        // owns a shared pointer inside a co_await expression.
        platform::WebRequest* request = www.get();
        auto downloaded = platform::Wait::Until([request] { return request->isDone(); });
        co_await downloaded;
        if (www->isHttpError() || www->isNetworkError()) {
            XDebug::LogErrorFormat(LogHelper::HIGHBIT, "{0} download erro:{1}", url, www->error());
            // The mark is cleared before reporting, so a callback that calls Load again for this
            // address starts a new attempt instead of being ignored. Failures are not put in
            // headDic.
            loadDic.erase(url);
            Report(url, defaultHead);
            co_return;
        }
        picture = platform::WebTexture::GetContent(*www);
        if (!picture) {
            XDebug::LogErrorFormat(LogHelper::HIGHBIT, "{0} is not texture", url);
            loadDic.erase(url);
            Report(url, defaultHead);
            co_return;
        }
        // Scaling comes before saving, so the stored copy already has the final size and is not
        // scaled when read back.
        picture = CommonTool::ScaleTexure(picture, _w, _h);
        co_await platform::Wait::NextFrame();
        // The encoding follows the stored name, so "a.jpg" is written as JPEG and other names as
        // PNG. A failed save does not stop the sprite from being cached and reported.
        Save(HeadImagePath::IsJpeg(stored) ? picture->EncodeToJPG() : picture->EncodeToPNG(),
             stored);
        www.reset();
        co_await platform::Wait::NextFrame();
    }
    auto sprite = std::shared_ptr<platform::Sprite>(
        platform::Sprite::Create(std::move(picture), {0.5f, 0.5f}));
    // Cached before the report, so a Load made from within the callback finds the sprite at once.
    headDic[url] = sprite;
    loadDic.erase(url);
    Report(url, sprite);
}

}  // namespace LumBasic::UI
