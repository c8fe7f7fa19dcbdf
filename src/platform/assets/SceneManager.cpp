/*
 * Replaces the current scene with one read from a scene file, either at once or from a queue.
 * LoadSceneAsync only queues the name; a hook installed in the engine runs the queue at the next
 * Input phase and marks each operation done, whether or not its load worked.
 */
#include "platform/assets/SceneManager.h"

#include <limits>

#include <nlohmann/json.hpp>

#include "platform/assets/Content.h"
#include "platform/assets/Instantiate.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace platform {
namespace {
struct PendingLoad {
    std::string name;
    std::shared_ptr<AsyncOperation> op;
};
std::vector<PendingLoad>& Pending() {
    static std::vector<PendingLoad> p;
    return p;
}
// Held by the engine's hook: the engine's end drops the loads it did not run.
struct DropPendingAtEnd {
    ~DropPendingAtEnd() { Pending().clear(); }
};
}  // namespace

bool SceneManager::SceneExists(const std::string& name) {
    return Content::Resolve(name, {".scene.json"}).has_value();
}

bool SceneManager::LoadScene(const std::string& name) {
    auto file = Content::Resolve(name, {".scene.json"});
    if (!file) {
        Log::Error("scene \"" + name + "\" not found");
        return false;
    }
    auto json = Content::ReadJson(*file);
    if (!json) return false;
    if (!json->is_object() || !(*json)["objects"].is_array()) {
        Log::Error(file->string() + ": a scene needs an \"objects\" array");
        return false;
    }
    // The file has been found, parsed and checked by now, so a bad one leaves the current scene
    // untouched.
    Engine& engine = Engine::Get();
    engine.scene().DestroyNonPersistent();
    engine.scene().set_name(name);
    // Roots are built one by one; each is whole before its first Awake.
    for (const auto& node : (*json)["objects"])
        InstantiateNode(node, file->string(), nullptr, nullptr);
    return true;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    op->started_ = 1;
    Pending().push_back({name, op});
    return op;
}

void SceneManager::ProcessPending() {
    // The queue is taken whole first, so a load requested while these run waits for the next call
    // instead of changing the list under the loop.
    auto loads = std::move(Pending());
    Pending().clear();
    for (auto& l : loads) {
        l.op->failed_ = !LoadScene(l.name);
        l.op->done_ = true;
    }
}

const bool SceneManager::installed_ = Engine::AddInstaller([](Engine& engine) {
    // The drop guard is held through a shared_ptr so that copies of the lambda share it; held by
    // value, the end of a mere copy would already clear the queue.
    engine.AddHook(
        FramePhase::Input,
        [drop = std::make_shared<DropPendingAtEnd>()] { SceneManager::ProcessPending(); },
        std::numeric_limits<int>::min());
});

}  // namespace platform
