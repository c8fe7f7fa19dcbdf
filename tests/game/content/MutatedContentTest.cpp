// Every content file, mutated: a bounded, seeded run of the content loaders over damaged
// copies (values of another type or out of range, keys missing, bytes flipped, files cut
// short). Each copy must load or be refused with an error, within its time bound, and the
// objects it makes must live a few frames: no abort, no undefined behaviour, no spin.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <thread>

#include <nlohmann/json.hpp>

#include "datanet/ICMgr.h"
#include "framework/ad/ADCenterConfig.h"
#include "framework/ad/admob/ADMOBConfig.h"
#include "framework/ad/mintegral/MintegralConfig.h"
#include "framework/common/ByteMap.h"
#include "platform/assets/Asset.h"
#include "platform/assets/AssetGroup.h"
#include "platform/assets/Content.h"
#include "platform/assets/Instantiate.h"
#include "platform/assets/SceneManager.h"
#include "platform/assets/Template.h"
#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/render/Mesh.h"
#include "platform/store/PlayerPrefs.h"
#include "shell/KRMain.h"
#include "support/EngineFixture.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// One generator seeded here feeds every file in turn, so the mutants repeat from run to run only
// while the file list, the contents and the number of draws stay the same. A new content file
// shifts the damage done to all files sorted after it.
constexpr uint32_t kSeed = 20261225;
constexpr int kMutantsPerFile = 3;
constexpr int kFramesPerMutant = 3;
constexpr auto kBound = std::chrono::seconds(20);

// Ends the process with the mutant's name when one run passes its bound: a spin shows as
// a failure naming the file, not as a test that never ends.
class Watchdog {
public:
    Watchdog() : thread_([this] { Watch(); }) {}
    // quit_ is set under the lock so that Watch cannot miss it between its test and its wait. The
    // join then keeps the members alive until the thread has left them.
    ~Watchdog() {
        {
            std::lock_guard lock(m_);
            quit_ = true;
        }
        cv_.notify_all();
        thread_.join();
    }
    // Replaces the name and restarts the bound, so one call covers everything up to the next. An
    // empty name disarms, because Watch compares the deadline only when a name is set.
    void Arm(const std::string& what) {
        std::lock_guard lock(m_);
        what_ = what;
        deadline_ = std::chrono::steady_clock::now() + kBound;
        cv_.notify_all();
    }

private:
    // Holds the lock except while waiting. The wait ends at least about every 200 ms, so an
    // overrun is noticed shortly after the bound even when nobody notifies; a spurious wake only
    // repeats the tests.
    void Watch() {
        std::unique_lock lock(m_);
        while (!quit_) {
            if (!what_.empty() && std::chrono::steady_clock::now() > deadline_) {
                std::fprintf(stderr, "FAIL: %s ran past its bound\n", what_.c_str());
                std::fflush(stderr);
                // The spinning test thread cannot be unwound, so the process leaves without
                // running destructors or exit handlers. That is also why stderr is flushed first.
                std::_Exit(1);
            }
            cv_.wait_for(lock, std::chrono::milliseconds(200));
        }
    }
    std::mutex m_;
    std::condition_variable cv_;
    bool quit_ = false;
    std::string what_;
    std::chrono::steady_clock::time_point deadline_;
    // Declared last because members are initialised in declaration order: the lock, the flag and
    // the name must exist before the thread starts to use them.
    std::thread thread_;
};

json Hostile(std::mt19937& rng) {
    static const json values[] = {nullptr,
                                  true,
                                  -1,
                                  0,
                                  2147483648LL,
                                  -9223372036854775807LL,
                                  18446744073709551615ULL,
                                  1e39,
                                  -1e308,
                                  3.5,
                                  "",
                                  "x",
                                  "../../etc/passwd",
                                  std::string(5000, 'w'),
                                  json::array(),
                                  json::object(),
                                  json::array({1, 2, 3}),
                                  json::array({json::array(), nullptr}),
                                  {{"name", 7}}};
    return values[rng() % std::size(values)];
}

// A random node of the document (each equally likely among those visited).
json* Pick(json& root, std::mt19937& rng) {
    // Picks in one walk without counting first: the nth node visited replaces the choice with
    // chance 1/n. With three nodes, the second survives with 1/2 times 2/3, which is 1/3, the same
    // as the others. The pointer leads into root and lasts only as long as that document.
    json* chosen = &root;
    int seen = 0;
    auto visit = [&](auto& self, json& node) -> void {
        if (rng() % static_cast<unsigned>(++seen) == 0) chosen = &node;
        if (node.is_structured())
            for (auto& child : node)
                self(self, child);
    };
    visit(visit, root);
    return chosen;
}

// Kinds 0 to 3 damage raw bytes and suit any file; 4 to 9 edit the parsed document, so JSON gets a
// structural change six times in ten. The original must parse when isJson is set, since
// json::parse throws otherwise. The description goes to how, which stays untouched for an empty
// text.
std::string Mutate(const std::string& text, bool isJson, std::mt19937& rng, std::string& how) {
    int kind = static_cast<int>(rng() % (isJson ? 10 : 4));
    if (kind >= 4) {
        json doc = json::parse(text);
        json* node = Pick(doc, rng);
        // Only a non-empty object can lose a key, and the size is a divisor below. Kind 9 on any
        // other node falls through to a replacement.
        if (kind == 9 && node->is_object() && !node->empty()) {
            auto it = node->begin();
            std::advance(it, rng() % node->size());
            // Written before the erase, which invalidates the iterator and its key.
            how = "key \"" + it.key() + "\" removed";
            node->erase(it);
        } else {
            *node = Hostile(rng);
            how = "a value replaced by " + node->dump().substr(0, 40);
        }
        // The result is still well-formed JSON, so it gets past the parser and tests how loaders
        // treat wrong types and missing keys.
        return doc.dump(1);
    }
    std::string out = text;
    if (out.empty()) return out;
    size_t at = rng() % out.size();
    switch (kind) {
        case 0:
            // The position is below the size, so at least one byte is lost; position 0 leaves an
            // empty file.
            how = "cut at byte " + std::to_string(at);
            out.resize(at);
            break;
        case 1:
            how = "byte " + std::to_string(at) + " flipped";
            out[at] = static_cast<char>(out[at] ^ (1 << (rng() % 8)));
            break;
        case 2:
            how = "invalid UTF-8 at byte " + std::to_string(at);
            out.insert(at, "\xFF\xC0");
            break;
        default:
            how = "a digit at byte " + std::to_string(at);
            out.insert(at, "9999999999999999999999");
            break;
    }
    return out;
}

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Loads the copy the way the game does, then lets what it made live a few frames.
void Load(const std::string& rel, platform::Engine& engine) {
    platform::AssetGroup group("mutants");
    std::string path = rel;
    // Shortens path only; rel keeps its extension for the tests that follow.
    auto strip = [&](const std::string& ext) {
        if (path.ends_with(ext)) path.resize(path.size() - ext.size());
    };
    if (rel.ends_with(".obj")) {
        strip(".obj");
        platform::Mesh::Load(path, group);
        return;
    }
    if (rel.ends_with(".txt")) {
        group.Load<platform::TextAsset>(rel);
        return;
    }
    std::string error;
    // The analytics set-up reads every resource to find its records.
    if (rel.starts_with("Resources/")) InformationCollection::ICMgr::LoadConfigs();
    // The statistics service's byte table and the gateway's.
    if (rel == "DataNet/ByteMap.json" || rel == "Net/ByteMap.json") {
        // The test puts its overlay first among the roots, so index 0 is where the damaged copy
        // lies.
        LumBasic::Common::ByteMap::Load(platform::Content::Roots()[0] / rel, error);
        return;
    }
    if (rel.starts_with("Resources/ADRuleCfg")) {
        LumBasic::AD::ADCenterConfig::Parse(ReadAll(platform::Content::Roots()[0] / rel), error);
        return;
    }
    if (rel.starts_with("Resources/ADMOBConfig")) {
        strip(".json");
        // Drops the ten characters of "Resources/": "Resources/ADMOBConfig.json" becomes
        // "ADMOBConfig".
        LumBasic::AD::ADMOBConfig::Load(path.substr(10));
        return;
    }
    if (rel.starts_with("Resources/MintegralConfig")) {
        strip(".json");
        LumBasic::AD::MintegralConfig::Load(path.substr(10));
        return;
    }
    // Must come before the general case, where stripping ".json" alone would leave ".scene" on the
    // path.
    if (rel.ends_with(".scene.json")) {
        strip(".scene.json");
        platform::SceneManager::LoadScene(path);
    } else {
        // Read here only to choose the asset type. A document that cannot be read, or has no
        // "record" key, is tried as a template.
        auto doc = platform::Content::ReadJson(platform::Content::Roots()[0] / rel);
        strip(".json");
        if (doc && doc->is_object() && doc->contains("record")) {
            group.Load<platform::DataRecord>(path);
        } else if (platform::Template* t = group.Load<platform::Template>(path)) {
            platform::Instantiate(*t);
        }
    }
    for (int i = 0; i < kFramesPerMutant; ++i) {
        platform::Time::BeginFrame(1.0f / 60,
                                   platform::Time::realtimeSinceStartupAsDouble() + 1.0 / 60);
        engine.RunFrame();
    }
}

TEST(MutatedContentTest, EveryMutatedContentFileLoadsOrIsRefusedWithinItsBound) {
    const std::vector<fs::path> roots = platform::Content::Roots();
    const fs::path authored = fs::path(RONDAFEL_SOURCE_DIR) / "content";
    std::vector<std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(authored))
        if (e.is_regular_file()) files.push_back(fs::relative(e.path(), authored).string());
    // Directory iteration has no specified order, and the seed gives repeatable mutants only over
    // a fixed one.
    std::sort(files.begin(), files.end());
    ASSERT_GT(files.size(), 50u);

    testing_support::TempDir overlay, data;
    std::string error;
    ASSERT_TRUE(platform::PlayerPrefs::Open((data.path() / "settings.db").string(), error))
        << error;
    // The overlay comes first and the real roots stay behind it, so each run meets one damaged
    // file among otherwise intact content.
    std::vector<fs::path> withOverlay{overlay.path()};
    withOverlay.insert(withOverlay.end(), roots.begin(), roots.end());
    platform::Content::SetRoots(withOverlay);
    platform::Log::SetEchoInfo(false);
    platform::Clock::SetFixed(platform::DateTime::FromParts(2026, 12, 22, 10, 0, 0));

    std::mt19937 rng(kSeed);
    Watchdog watchdog;
    int runs = 0, refused = 0;
    for (const std::string& rel : files) {
        const std::string original = ReadAll(authored / rel);
        const bool isJson = rel.ends_with(".json");
        for (int m = 0; m < kMutantsPerFile; ++m) {
            std::string how;
            std::string text = Mutate(original, isJson, rng, how);
            SCOPED_TRACE(rel + ": " + how);
            fs::create_directories((overlay.path() / rel).parent_path());
            // The temporary stream closes at the end of this statement, so the whole copy is
            // written before anything loads it.
            std::ofstream(overlay.path() / rel, std::ios::binary) << text;
            watchdog.Arm(rel + " (" + how + ")");
            uint64_t errors = platform::Log::ErrorCount();
            {
                platform::Time::Reset();
                // The inner scope destroys the engine before the resources are unloaded below.
                platform::Engine engine;
                // The shell is up before any module's content, as in the game.
                platform::GameObject::Create("KRMain")->AddComponent<Korvo::Main::KRMain>();
                Load(rel, engine);
            }
            platform::Resources::UnloadAll();
            // Adds one per run however many errors were logged, including those from the frames
            // and the teardown.
            refused += platform::Log::ErrorCount() > errors;
            ++runs;
            // Left in place, the copy would go on shadowing the intact file during later runs.
            fs::remove(overlay.path() / rel);
        }
    }
    watchdog.Arm("");
    platform::Content::SetRoots(roots);
    platform::PlayerPrefs::Close();
    platform::Clock::UseSystem();
    // Most mutants are damage the loaders must notice.
    EXPECT_GT(refused, runs / 3) << refused << " of " << runs << " runs logged an error";
}

}  // namespace
