/*
 * Times two costs of the object system: running a frame over many updating components, and
 * building then tearing down an object tree described by JSON. Both use the same small component,
 * added directly in the first case and named by its type string in the template nodes of the
 * second. Scene or template setup stays outside the timed loops.
 */
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "platform/assets/Asset.h"
#include "platform/assets/Instantiate.h"
#include "platform/assets/Template.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

using namespace platform;

namespace {

class Spinner : public Component {
public:
    float angle = 0;
    void Update() override { angle += Time::deltaTime() * 90.0f; }
};
PLATFORM_COMPONENT(Spinner);

// One frame of 1,000 objects with 3 updating components each; the counter is the time of
// one component update.
void BM_FrameUpdate(benchmark::State& state) {
    Log::SetEchoInfo(false);
    Time::Reset();
    Engine engine;
    const int objects = static_cast<int>(state.range(0));
    for (int i = 0; i < objects; ++i) {
        auto* g = GameObject::Create("obj");
        for (int c = 0; c < 3; ++c)
            g->AddComponent<Spinner>();
    }
    double t = 0;
    for (auto _ : state) {
        t += 1.0 / 60;
        Time::BeginFrame(1.0f / 60, t);
        engine.RunFrame();
    }
    // Inverted rate of (components x 1e-9) per iteration: nanoseconds per component update.
    state.counters["ns_per_component"] =
        benchmark::Counter(objects * 3 * 1e-9, benchmark::Counter::kIsIterationInvariantRate |
                                                   benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameUpdate)->Arg(1000);

// Builds the tree depth first, with `remaining` shared by the whole recursion as both node budget
// and name. From 50, the root takes one, its first child's subtree fills up with 1 + 3 + 9 + 27 =
// 40, and the second child gets the last 9, so the root ends with two children.
nlohmann::json Node(int depth, int& remaining) {
    nlohmann::json n = {{"name", std::to_string(remaining)},
                        {"transform", {{"position", {1, 2, 3}}, {"rotation", {0, 45, 0}}}},
                        {"components", {{{"type", "Spinner"}}}}};
    --remaining;
    nlohmann::json kids = nlohmann::json::array();
    for (int i = 0; i < 3 && remaining > 0 && depth < 4; ++i)
        kids.push_back(Node(depth + 1, remaining));
    n["children"] = kids;
    return n;
}

// A 50-object template instantiated and destroyed.
void BM_InstantiateTemplate(benchmark::State& state) {
    Log::SetEchoInfo(false);
    Time::Reset();
    Engine engine;
    Template tpl;
    int remaining = 50;
    tpl.root = Node(0, remaining);
    tpl.file = "bench";
    for (auto _ : state) {
        GameObject* g = Instantiate(tpl);
        benchmark::DoNotOptimize(g);
        Destroy(g);
        // No frame runs in this loop, so the destroyed tree is flushed by hand, which keeps trees
        // from piling up across iterations.
        engine.FlushDestroyed();
    }
}
BENCHMARK(BM_InstantiateTemplate);

}  // namespace
