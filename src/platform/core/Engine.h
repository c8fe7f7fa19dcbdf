#pragma once
// The world of one running process: the scene, every live component in creation order,
// the frame phases and the services hooked into them. Exactly one Engine exists while the
// application (or any other program that hosts one) runs; Engine::Get() reaches it.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/ComponentLists.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"

namespace platform {

class Component;
class GameObject;
class Object;
class RoutineScheduler;
class InvokeScheduler;

// Phases of one frame, in order. Services hook into them (physics into FixedStep, tweens
// into Tweens, the renderer into Render); see platform/app/FrameOrder.md.
enum class FramePhase {
    Input,      // backend events, scripted input
    Update,     // Start of new components, then Update
    Routines,   // resumable routines and delayed calls
    FixedStep,  // per fixed step: FixedUpdate, then this phase's hooks (physics + contacts)
    Tweens,
    LateUpdate,
    Render,
    EndOfFrame,  // routines waiting for the end of the frame
    Count
};

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Get();
    static bool Exists();

    // Runs one whole frame. Time must have been advanced by the caller (Time::BeginFrame).
    void RunFrame();

    int AddHook(FramePhase phase, std::function<void()> fn, int order = 0);
    void RemoveHook(int token);
    // Services that join every engine as it is created (the renderer, the UI events):
    // each installer runs in the constructor and usually adds hooks.
    using Installer = std::function<void(Engine&)>;
    static bool AddInstaller(Installer installer);

    Scene& scene() { return *scene_; }
    RoutineScheduler& routines() { return *routines_; }
    InvokeScheduler& invokes() { return *invokes_; }
    // The components of a kind, without a walk of the scene.
    ComponentLists& lists() { return lists_; }

    // Marks for destruction; freed at the end of the frame.
    void Destroy(GameObject* obj);
    void Destroy(Component* c);
    // Frees everything marked now (end of frame; also used when the engine shuts down).
    void FlushDestroyed();
    // Calls OnApplicationQuit / OnApplicationPause on every live component.
    void BroadcastQuit();
    void BroadcastPause(bool paused);

    // While held, new components wait for Awake/OnEnable until the template instantiating
    // them has set their fields (ActivateTree then runs them in tree order).
    struct BatchScope {
        BatchScope();
        ~BatchScope();
    };
    bool batching() const { return batchDepth_ > 0; }
    void ActivateTree(GameObject* root);

    // Component bookkeeping, called by GameObject.
    void Register(Component* c);
    void Awaken(Component* c);
    void Enable(Component* c);
    void Disable(Component* c);
    size_t componentCount() const { return components_.size(); }
    // Every component in creation order (destroyed ones until the end of the frame).
    const std::vector<Component*>& components() const { return components_; }

private:
    void RunPhaseHooks(FramePhase phase);
    void RunUpdates();
    void RunLateUpdates();
    void RunFixedSteps();
    struct Running;
    // Calls Method on the components of `list` (all started) that are active and whose
    // class may have one of its own.
    template <void (Component::*Method)()>
    void RunEach(Running& list);
    void CompactLists();
    struct Hook;
    void InsertHook(FramePhase phase, Hook hook);

    std::unique_ptr<Scene> scene_;
    std::unique_ptr<RoutineScheduler> routines_;
    std::unique_ptr<InvokeScheduler> invokes_;
    ComponentLists lists_;
    std::vector<Component*> components_;  // creation order; compacted at end of frame
    uint64_t nextOrder_ = 0;
    // Components in creation order that may join or leave while a walk of theirs runs.
    // The update lists hold the started, enabled components whose class may have its own
    // Update, FixedUpdate or LateUpdate: a component joins at its Start and again at each
    // OnEnable; one disabled or found empty leaves at the end of the frame. The ones on
    // objects put away (a ball's crown, pooled effects between uses) cost a frame nothing.
    // The start list holds the enabled (so awake) components not yet started.
    struct Running {
        Running(uint8_t bit, uint16_t lacks) : bit(bit), lacks(lacks) {}
        std::vector<Component*> items;
        std::vector<uint64_t> order;  // each item's Component::order_
        uint8_t bit;                  // Component::running_ bit of this list
        uint16_t lacks;               // Component::kLacks bit of an update list's hook; 0: starts
        // While a walk runs: the item being called and the end of the walk. A component
        // joining then before the cursor waits for the next frame; one after it is called
        // in this walk, as it would have been had it never left.
        static constexpr size_t kIdle = ~size_t{0};
        size_t cursor = kIdle;
        size_t end = 0;
        template <class F>
        void Walk(F&& call) {
            end = items.size();
            for (cursor = 0; cursor < end; ++cursor)
                call(items[cursor]);
            cursor = kIdle;
        }
        bool Keeps(const Component* c) const;
        void Join(Component* c);
        void Drop();
    };
    Running updates_{1, Component::kLacksUpdate};
    Running fixedUpdates_{2, Component::kLacksFixedUpdate};
    Running lateUpdates_{4, Component::kLacksLateUpdate};
    Running starts_{8, 0};
    bool componentsDirty_ = false;
    bool listsDirty_ = false;  // a list holds a destroyed component or one found empty
    struct Hook {
        int token;
        int order;
        std::function<void()> fn;
        bool removed = false;
    };
    std::vector<Hook> hooks_[static_cast<int>(FramePhase::Count)];
    // While a phase's hooks run, hooks added to it wait here and removed ones are only
    // marked: the list being walked stays as it was.
    int runningPhase_ = -1;
    std::vector<std::pair<FramePhase, Hook>> addedWhileRunning_;
    int nextHook_ = 1;
    std::vector<GameObject*> destroyObjects_;
    struct DelayedDestroy {
        Ref<GameObject> obj;
        double due;
    };
    std::vector<DelayedDestroy> delayedDestroys_;
    std::vector<Component*> destroyComponents_;
    int batchDepth_ = 0;
    float fixedAccumulator_ = 0;
    friend void Destroy(GameObject* obj, float delaySeconds);
};

// Destroy at the end of the frame, as the engine's Object.Destroy does.
void Destroy(GameObject* obj);
void Destroy(Component* c);
// Destroy after a delay in scaled seconds.
void Destroy(GameObject* obj, float delaySeconds);

}  // namespace platform
