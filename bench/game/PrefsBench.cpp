// The hall's per-frame gift-box countdown: a read and a write of awardResidueMinutes
// through the save data, against the same two calls made on the stored settings directly.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "game/progression/BallPlayerPrefsManage.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/store/PlayerPrefs.h"

namespace {

// The stored settings in a fresh folder for one benchmark.
class BenchStore {
public:
    BenchStore() {
        std::string p = (std::filesystem::temp_directory_path() / "rondafel-bench-XXXXXX").string();
        if (mkdtemp(p.data())) folder_ = p;
        std::string error;
        open_ = platform::PlayerPrefs::Open((folder_ / "settings.db").string(), error);
        error_ = error;
    }
    ~BenchStore() {
        platform::PlayerPrefs::Close();
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    bool Check(benchmark::State& state) const {
        if (!open_) state.SkipWithError(error_.c_str());
        return open_;
    }

private:
    std::filesystem::path folder_;
    bool open_ = false;
    std::string error_;
};

void BM_PrefsProperty(benchmark::State& state) {
    BenchStore store;
    if (!store.Check(state)) return;
    platform::Engine engine;
    auto* prefs = platform::GameObject::Create("BallPlayerPrefsManage")
                      ->AddComponent<Korvo::Rondafel::BallPlayerPrefsManage>();
    for (auto _ : state) {
        float minutes = prefs->awardResidueMinutes();
        prefs->set_awardResidueMinutes(minutes - 0.001f);
    }
}
BENCHMARK(BM_PrefsProperty);

void BM_PrefsPropertyRawStore(benchmark::State& state) {
    BenchStore store;
    if (!store.Check(state)) return;
    for (auto _ : state) {
        float minutes = platform::PlayerPrefs::GetFloat("awardResidueMinutes", 10.0f);
        platform::PlayerPrefs::SetFloat("awardResidueMinutes", minutes - 0.001f);
    }
}
BENCHMARK(BM_PrefsPropertyRawStore);

}  // namespace
