/*
 * Drives the head picture loader against a local HTTP server and a temporary data folder. A Load
 * either answers at once through OnFinsh or finishes during later engine frames, so the fixture
 * collects results and runs frames until enough have arrived. The server's hit counter shows
 * whether a picture came from the network, from disk or from memory.
 */
#include "framework/ui/HeadTool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/core/GameObject.h"
#include "platform/device/SystemInfo.h"
#include "platform/render/Texture2D.h"
#include "support/EngineFixture.h"
#include "support/LoopbackHttpServer.h"

using LumBasic::UI::HeadTool;
namespace fs = std::filesystem;

namespace {

// Encodes a single-colour picture to real file bytes, so the loader has something it can decode.
std::string Picture(int w, int h, platform::Color c, bool jpeg = false) {
    platform::Texture2D t(w, h, c);
    auto bytes = jpeg ? t.EncodeToJPG() : t.EncodeToPNG();
    return std::string(bytes.begin(), bytes.end());
}

class HeadToolTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The data folder is a process-wide setting, so the old value is kept for TearDown.
        saved = platform::SystemInfo::dataFolder();
        platform::SystemInfo::SetDataFolder(dataDir());
        // The pattern takes one path segment of word characters. "/missing/p.png" therefore
        // matches no route and gets a 404 without raising hits, and "/not-a-picture.png" needs its
        // own route because of the hyphens.
        http.server.Get(
            R"(/(\w+)\.(png|jpg))", [this](const httplib::Request& req, httplib::Response& res) {
                ++hits;
                // The encoding follows the extension in the address while the content type stays
                // image/png, so the header gives no hint that a .jpg holds JPEG data.
                res.set_content(Picture(64, 32, platform::Color::red(), req.matches[2] == "jpg"),
                                "image/png");
            });
        http.server.Get("/not-a-picture.png",
                        [this](const httplib::Request&, httplib::Response& res) {
                            ++hits;
                            res.set_content("not a picture", "text/plain");
                        });
        http.Start();
        host = platform::GameObject::Create("KRMain")->AddComponent<platform::Component>();
        tool = std::make_unique<HeadTool>(host);
        tool->OnFinsh = [this](const std::string& url, std::shared_ptr<platform::Sprite> s) {
            results.emplace_back(url, std::move(s));
        };
    }
    void TearDown() override {
        // The tool goes first, while the server, the host component and the data folder it works
        // with are still in place.
        tool.reset();
        http.Stop();
        platform::SystemInfo::SetDataFolder(saved);
        EngineFixture::TearDown();
    }
    // Frames until `n` results have arrived (bounded by wall clock).
    bool Until(size_t n) {
        // Results arrive during frames, and the short sleep leaves the download time to progress.
        // A timeout returns false, which the callers turn into a failed assertion.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (results.size() < n) {
            if (std::chrono::steady_clock::now() > limit) return false;
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    std::string Url(const std::string& path) { return http.Url(path); }
    fs::path HostFolder() {
        // The colon before the port becomes a dot in the folder name, and the port comes from the
        // running server.
        return dataDir() / "HeadImage" / ("127.0.0.1." + std::to_string(http.port()));
    }

    fs::path saved;
    testsupport::LoopbackHttpServer http;
    // Atomic because the handlers run on the server's threads while the tests read it on their
    // own.
    std::atomic<int> hits{0};
    platform::Component* host = nullptr;
    std::unique_ptr<HeadTool> tool;
    std::vector<std::pair<std::string, std::shared_ptr<platform::Sprite>>> results;
};

TEST_F(HeadToolTest, DownloadsOnceStoresAndCaches) {
    tool->Load(Url("/p1.png"));
    tool->Load(Url("/p1.png"));  // under way: no second download, no second result
    ASSERT_TRUE(Until(1));
    // Extra frames give an unwanted second result the chance to show up before the count is
    // checked.
    Frames(3);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(hits.load(), 1);
    auto sprite = results[0].second;
    ASSERT_TRUE(sprite && sprite->texture());
    // The server's picture is 64 by 32, so 256 by 256 shows that the loader redraws it at a fixed
    // size.
    EXPECT_EQ(sprite->texture()->width(), 256);
    EXPECT_EQ(sprite->texture()->height(), 256);
    EXPECT_EQ(sprite->normalizedPivot().x, 0.5f);
    EXPECT_NE(sprite, tool->defaultHead);
    EXPECT_TRUE(fs::is_regular_file(HostFolder() / "p1.png"));
    // No frame runs between this call and the check, so the answer has to come from within Load,
    // with the same sprite object.
    tool->Load(Url("/p1.png"));
    ASSERT_EQ(results.size(), 2u) << "a finished picture is reported at once";
    EXPECT_EQ(results[1].second, sprite);
}

TEST_F(HeadToolTest, StoredPictureIsReadAfterARestart) {
    tool->Load(Url("/p2.jpg"));
    ASSERT_TRUE(Until(1));
    platform::Texture2D stored;
    std::ifstream in(HostFolder() / "p2.jpg", std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    ASSERT_GE(bytes.size(), 3u);
    // A JPEG file starts with the bytes FF D8, so this checks the encoding on disk and not just
    // the file's name.
    EXPECT_EQ(bytes[0], 0xFF) << "JPEG by the stored name";
    EXPECT_EQ(bytes[1], 0xD8);
    // A new tool starts with nothing in memory, which leaves the disk or the network as the
    // source. OnFinsh belongs to the tool and has to be set again.
    tool = std::make_unique<HeadTool>(host);
    tool->OnFinsh = [this](const std::string& url, std::shared_ptr<platform::Sprite> s) {
        results.emplace_back(url, std::move(s));
    };
    tool->Load(Url("/p2.jpg"));
    ASSERT_TRUE(Until(2));
    EXPECT_EQ(hits.load(), 1) << "the stored file is read, not downloaded";
    EXPECT_EQ(results[1].second->texture()->width(), 256);
}

TEST_F(HeadToolTest, FailuresAndOtherAddressesGiveTheDefaultPicture) {
    tool->Load("https://secure.example/p.png");
    // An https address is answered inside Load, without a request or a frame.
    ASSERT_EQ(results.size(), 1u);
    auto fallback = tool->defaultHead;
    EXPECT_EQ(results[0].second, fallback);
    auto* tex = fallback->texture();
    EXPECT_EQ(tex->GetPixel32(3, 100), platform::Color32::From({0, 1, 0, 1}));  // left edge
    EXPECT_EQ(tex->GetPixel32(100, 3), platform::Color32::From({0, 1, 0, 1}));  // bottom edge
    EXPECT_EQ(tex->GetPixel32(100, 100), platform::Color32::From(platform::Color::white()));
    tool->Load(Url("/missing/p.png"));
    // Two different failures: the first address gives a 404, the second a successful reply that
    // cannot be decoded. Both results must be the fallback, so their order of arrival does not
    // matter.
    tool->Load(Url("/not-a-picture.png"));
    ASSERT_TRUE(Until(3));
    EXPECT_EQ(results[1].second, fallback);
    EXPECT_EQ(results[2].second, fallback);
    EXPECT_TRUE(tool->loadDic.empty()) << "a failed address can be asked for again";
}

TEST_F(HeadToolTest, StoredPathsNeverLeaveThePictureFolder) {
    // The first ".." removes the host folder and the other two find nothing left to remove, so
    // "escape.png" lands directly in HeadImage.
    tool->Load(Url("/../../../escape.png"));
    ASSERT_TRUE(Until(1));
    EXPECT_NE(results[0].second, tool->defaultHead);
    // Walks the whole data folder, so a file written beside HeadImage would fail the test too.
    for (const auto& entry : fs::recursive_directory_iterator(dataDir())) {
        const auto relative = fs::relative(entry.path(), dataDir()).string();
        EXPECT_TRUE(relative == "HeadImage" || relative.starts_with("HeadImage/")) << relative;
    }
    // The dot segments climb to the picture folder itself and stop there.
    EXPECT_TRUE(fs::is_regular_file(dataDir() / "HeadImage" / "escape.png"));
}

TEST(HeadToolSaveTest, SaveMakesFoldersAndRefusesExistingFiles) {
    testing_support::TempDir dir;
    const auto file = dir.path() / "a" / "b" / "c.png";
    EXPECT_TRUE(HeadTool::Save({1, 2, 3}, file));
    EXPECT_EQ(fs::file_size(file), 3u);
    // An existing file makes Save return false and stays as it was: still three bytes, not one.
    EXPECT_FALSE(HeadTool::Save({4}, file));
    EXPECT_EQ(fs::file_size(file), 3u);
}

}  // namespace
