#pragma once
// Loads scenes by name ("Games/Rondafel/GameMain" reads
// content/Games/Rondafel/GameMain.scene.json), replacing the current scene; objects kept across
// loads survive.
#include <memory>
#include <string>
#include <vector>

namespace platform {

class AsyncOperation {
public:
    bool isDone() const { return done_; }
    float progress() const { return done_ ? 1.0f : 0.9f * started_; }
    bool failed() const { return failed_; }

private:
    friend class SceneManager;
    bool done_ = false;
    bool failed_ = false;
    float started_ = 0;
};

class SceneManager {
public:
    // Replaces the scene now; false (and a logged error) when it cannot be read.
    static bool LoadScene(const std::string& name);
    // Replaces the scene at the start of the next frame, before any other input work; the
    // loads an engine did not get to die with it.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    static bool SceneExists(const std::string& name);

private:
    static void ProcessPending();
    static const bool installed_;
};

}  // namespace platform
