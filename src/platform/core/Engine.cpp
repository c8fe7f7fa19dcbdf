/*
 * Runs the frame loop and takes components through Awake, OnEnable, Start, the update calls,
 * OnDisable and OnDestroy. RunFrame calls the phases and their hooks in a fixed order. Newly
 * enabled components wait in starts_ until RunUpdates starts them and puts them in the update
 * lists, which are kept in creation order. Destroying calls OnDisable and marks at once, but the
 * memory stays until FlushDestroyed, which calls OnDestroy, cleans the lists and then frees.
 */
#include "platform/core/Engine.h"

#include <algorithm>
#include <stdexcept>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/routine/InvokeScheduler.h"
#include "platform/routine/RoutineScheduler.h"

namespace platform {
namespace {
Engine* g_engine = nullptr;

std::vector<Engine::Installer>& Installers() {
    // A function static, so AddInstaller can run from static initialisers before main; its bool
    // result lets it initialise one.
    static std::vector<Engine::Installer> list;
    return list;
}
}  // namespace

bool Engine::AddInstaller(Installer installer) {
    Installers().push_back(std::move(installer));
    return true;
}

Engine::Engine()
    : scene_(std::make_unique<Scene>()),
      routines_(std::make_unique<RoutineScheduler>()),
      invokes_(std::make_unique<InvokeScheduler>()) {
    // Throwing from the constructor means this object's destructor never runs, so g_engine keeps
    // pointing at the first Engine.
    if (g_engine) throw std::logic_error("a second Engine was created while one exists");
    g_engine = this;
    for (auto& install : Installers())
        install(*this);
}

Engine::~Engine() {
    // Tear the world down while Engine::Get() still answers: OnDisable/OnDestroy of the
    // remaining objects may reach for it.
    for (auto* list : {&scene_->roots(), &scene_->persistentRoots()})
        for (auto& r : *list)
            Destroy(r.get());
    FlushDestroyed();
    // The schedulers are cleared after the last OnDestroy calls, so work those calls schedule is
    // dropped too.
    routines_->Clear();
    invokes_->Clear();
    g_engine = nullptr;
}

Engine& Engine::Get() {
    if (!g_engine) throw std::logic_error("no Engine is running");
    return *g_engine;
}

bool Engine::Exists() {
    return g_engine != nullptr;
}

int Engine::AddHook(FramePhase phase, std::function<void()> fn, int order) {
    int token = nextHook_++;
    Hook hook{token, order, std::move(fn)};
    // A phase's list must not move while its hooks run, so a new hook waits and first runs the
    // next time that phase does.
    if (static_cast<int>(phase) == runningPhase_) {
        addedWhileRunning_.push_back({phase, std::move(hook)});
    } else {
        InsertHook(phase, std::move(hook));
    }
    return token;
}

void Engine::InsertHook(FramePhase phase, Hook hook) {
    auto& list = hooks_[static_cast<int>(phase)];
    list.push_back(std::move(hook));
    // Stable, so hooks of equal order run in the order they were added: a new order 0 goes after
    // an old 0 and before a 10.
    std::stable_sort(list.begin(), list.end(),
                     [](const Hook& a, const Hook& b) { return a.order < b.order; });
}

void Engine::RemoveHook(int token) {
    std::erase_if(addedWhileRunning_, [token](auto& p) { return p.second.token == token; });
    for (int phase = 0; phase < static_cast<int>(FramePhase::Count); ++phase) {
        auto& list = hooks_[phase];
        if (phase == runningPhase_) {
            // Only marked, so a hook can remove itself without destroying the function it is
            // running in; RunPhaseHooks erases it afterwards.
            for (Hook& h : list)
                if (h.token == token) h.removed = true;
        } else {
            std::erase_if(list, [token](const Hook& h) { return h.token == token; });
        }
    }
}

void Engine::RunPhaseHooks(FramePhase phase) {
    auto& list = hooks_[static_cast<int>(phase)];
    int outer = runningPhase_;
    runningPhase_ = static_cast<int>(phase);
    // Index loop: hooks may add and remove hooks, but this list does not change meanwhile.
    for (size_t i = 0; i < list.size(); ++i)
        if (!list[i].removed) list[i].fn();
    runningPhase_ = outer;
    std::erase_if(list, [](const Hook& h) { return h.removed; });
    for (size_t i = 0; i < addedWhileRunning_.size();) {
        if (addedWhileRunning_[i].first != phase) {
            ++i;
            continue;
        }
        Hook h = std::move(addedWhileRunning_[i].second);
        addedWhileRunning_.erase(addedWhileRunning_.begin() + static_cast<long>(i));
        InsertHook(phase, std::move(h));
    }
}

void Engine::Register(Component* c) {
    components_.push_back(c);
    lists_.Joined(c, ComponentLists::Holds::Live);
    c->order_ = nextOrder_++;
}

bool Engine::Running::Keeps(const Component* c) const {
    // A list with no lacks holds components waiting for Start, which leave once started; the
    // others keep a component until it lacks the list's method.
    if (c->IsDestroyed() || !c->enabledCalled_) return false;
    return lacks ? !c->Lacks(lacks) : !c->started_;
}

// Starts come mostly in creation order, so the place is found near the end.
void Engine::Running::Join(Component* c) {
    // The bit prevents duplicates: a component disabled and enabled again before the next Drop
    // still has its place.
    if ((c->running_ & bit) || (lacks && c->Lacks(lacks))) return;
    auto place = static_cast<size_t>(std::upper_bound(order.begin(), order.end(), c->order_) -
                                     order.begin());
    items.insert(items.begin() + static_cast<long>(place), c);
    order.insert(order.begin() + static_cast<long>(place), c->order_);
    c->running_ |= bit;
    if (cursor == kIdle) return;
    // During a walk, inserting at or before the cursor pushes the current item one further, so the
    // cursor follows it: with cursor 2 and place 1, that item moves to 3. The end moves too, to
    // keep the last item in range.
    if (place <= cursor) ++cursor;
    ++end;
}

void Engine::Running::Drop() {
    size_t kept = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        Component* c = items[i];
        if (!Keeps(c)) {
            c->running_ &= static_cast<uint8_t>(~bit);
            continue;
        }
        // items and order are packed alike, since Join uses a position found in one for both.
        items[kept] = c;
        order[kept] = order[i];
        ++kept;
    }
    items.resize(kept);
    order.resize(kept);
}

void Engine::CompactLists() {
    listsDirty_ = false;
    updates_.Drop();
    fixedUpdates_.Drop();
    lateUpdates_.Drop();
    starts_.Drop();
}

void Engine::Awaken(Component* c) {
    if (c->awakened_ || c->IsDestroyed()) return;
    // Set before the call, so an Awake that leads back here does not run twice.
    c->awakened_ = true;
    c->Awake();
}

void Engine::Enable(Component* c) {
    if (c->enabledCalled_ || c->IsDestroyed() || !c->awakened_) return;
    // State and lists are settled before OnEnable, so a Disable called from inside it finds them
    // complete.
    c->enabledCalled_ = true;
    lists_.Joined(c, ComponentLists::Holds::Enabled);
    if (c->started_) {
        updates_.Join(c);
        fixedUpdates_.Join(c);
        lateUpdates_.Join(c);
    } else {
        starts_.Join(c);
    }
    c->OnEnable();
}

void Engine::Disable(Component* c) {
    if (!c->enabledCalled_) return;
    c->enabledCalled_ = false;
    // The component stays in the running lists, as one of them may be in a walk; RunEach skips it
    // until CompactLists drops it.
    listsDirty_ |= c->running_ != 0;
    lists_.Left(c, ComponentLists::Holds::Enabled);
    c->OnDisable();
}

Engine::BatchScope::BatchScope() {
    // A count, so nested scopes add up; an Engine must exist at both ends, since Get throws
    // without one.
    ++Engine::Get().batchDepth_;
}
Engine::BatchScope::~BatchScope() {
    --Engine::Get().batchDepth_;
}

void Engine::ActivateTree(GameObject* root) {
    if (!root || root->IsDestroyed() || !root->activeInHierarchy()) return;
    // Indexed, with the size read each time, because Awake and OnEnable may add components.
    for (size_t i = 0; i < root->components_.size(); ++i) {
        Component* c = root->components_[i].get();
        Awaken(c);
        // Checked after Awake, which may have disabled, deactivated or destroyed the component. A
        // disabled one still gets its Awake.
        if (c->enabled_ && root->activeInHierarchy() && !c->IsDestroyed()) Enable(c);
    }
    for (size_t i = 0; i < root->children_.size(); ++i)
        ActivateTree(root->children_[i].get());
}

void Engine::Destroy(GameObject* obj) {
    if (!obj || obj->IsDestroyed()) return;
    // Depth first: children are disabled with their parent and die with it.
    std::function<void(GameObject*)> mark = [&](GameObject* g) {
        for (size_t i = 0; i < g->components_.size(); ++i) {
            Component* c = g->components_[i].get();
            if (c->IsDestroyed()) continue;
            Disable(c);
            routines_->StopAll(c);
            invokes_->CancelAll(c);
            c->MarkDestroyed();
            lists_.Left(c, ComponentLists::Holds::Live);
        }
        g->MarkDestroyed();
        g->activeInHierarchy_ = false;
        for (auto& child : g->children_)
            mark(child.get());
    };
    mark(obj);
    Scene::Touch();
    destroyObjects_.push_back(obj);
    componentsDirty_ = true;
}

void Engine::Destroy(Component* c) {
    if (!c || c->IsDestroyed()) return;
    if (c == c->gameObject()->transform()) return;  // a transform lives as long as its object
    Disable(c);
    routines_->StopAll(c);
    invokes_->CancelAll(c);
    c->MarkDestroyed();
    lists_.Left(c, ComponentLists::Holds::Live);
    Scene::Touch();
    destroyComponents_.push_back(c);
    componentsDirty_ = true;
}

void Engine::FlushDestroyed() {
    // OnDestroy may destroy more: loop until nothing new is queued.
    size_t doneObjects = 0, doneComponents = 0;
    while (doneObjects < destroyObjects_.size() || doneComponents < destroyComponents_.size()) {
        for (; doneComponents < destroyComponents_.size(); ++doneComponents) {
            Component* c = destroyComponents_[doneComponents];
            if (c->awakened_) c->OnDestroy();
            c->awakened_ = false;
        }
        for (; doneObjects < destroyObjects_.size(); ++doneObjects) {
            std::function<void(GameObject*)> notify = [&](GameObject* g) {
                for (size_t i = 0; i < g->components_.size(); ++i) {
                    Component* c = g->components_[i].get();
                    if (c->awakened_ && c != g->transform_) c->OnDestroy();
                    c->awakened_ = false;  // no second OnDestroy through destroyComponents_
                }
                for (size_t i = 0; i < g->children_.size(); ++i)
                    notify(g->children_[i].get());
            };
            notify(destroyObjects_[doneObjects]);
        }
    }
    if (componentsDirty_) {
        // The engine's own raw pointers go first, before the owners free the components below.
        std::erase_if(components_, [](Component* c) { return c->IsDestroyed(); });
        componentsDirty_ = false;
        listsDirty_ = true;
        Scene::Touch();
    }
    if (listsDirty_) CompactLists();
    for (Component* c : destroyComponents_) {
        GameObject* owner = c->gameObject();
        if (owner->IsDestroyed()) continue;  // freed with its object below
        std::erase_if(owner->components_, [c](auto& p) { return p.get() == c; });
    }
    destroyComponents_.clear();
    // A destroyed object may sit under another destroyed object: free only the top ones.
    auto objects = std::move(destroyObjects_);
    destroyObjects_.clear();
    for (GameObject* g : objects) {
        // A child queued before its parent is skipped here and freed with it. In the other order
        // the child is already marked, so its own Destroy returns without queueing it.
        bool underDestroyed = false;
        for (GameObject* p = g->parent_; p; p = p->parent_)
            if (std::find(objects.begin(), objects.end(), p) != objects.end())
                underDestroyed = true;
        if (underDestroyed) continue;
        if (GameObject* p = g->parent_) {
            std::erase_if(p->children_, [g](auto& c) { return c.get() == g; });
        } else {
            scene_->DetachRoot(g);  // the returned owner frees it here
        }
    }
}

template <void (Component::*Method)()>
void Engine::RunEach(Running& list) {
    // A component enabled by a call joins the list at its place meanwhile.
    list.Walk([&](Component* c) {
        if (c->isActiveAndEnabled() && !c->Lacks(list.lacks)) {
            (c->*Method)();
            // A component that lacks the method after its call leaves the list at the next
            // CompactLists.
            listsDirty_ |= c->Lacks(list.lacks);
        }
    });
}

void Engine::RunUpdates() {
    // Components made during this phase (by a Start or an Update) wait for the next frame.
    // The ones started here join the update lists now, each at its place.
    uint64_t madeBefore = nextOrder_;
    starts_.Walk([&](Component* c) {
        // With nextOrder_ at 40 on entry, component 39 starts now, while one made by its Start
        // gets 40 and waits.
        if (c->order_ < madeBefore && c->isActiveAndEnabled()) {
            c->started_ = true;
            updates_.Join(c);
            fixedUpdates_.Join(c);
            lateUpdates_.Join(c);
            c->Start();
        }
    });
    if (!starts_.items.empty()) starts_.Drop();
    RunEach<&Component::Update>(updates_);
    RunPhaseHooks(FramePhase::Update);
}

void Engine::RunFixedSteps() {
    float fixed = Time::fixedDeltaTime();
    // A step of zero would keep the loop below from ending.
    if (fixed <= 0) return;
    fixedAccumulator_ += Time::deltaTime();
    // With a step of 0.02 and a frame of 0.05, two steps run and 0.01 carries over. The small
    // margin lets a sum that rounding left just short still count as a full step.
    while (fixedAccumulator_ >= fixed - 1e-6f) {
        fixedAccumulator_ -= fixed;
        Time::EnterFixedStep();
        RunEach<&Component::FixedUpdate>(fixedUpdates_);
        RunPhaseHooks(FramePhase::FixedStep);
        Time::LeaveFixedStep();
        Time::AdvanceFixedTime();
    }
}

void Engine::RunLateUpdates() {
    RunEach<&Component::LateUpdate>(lateUpdates_);
    RunPhaseHooks(FramePhase::LateUpdate);
}

void Engine::RunFrame() {
    RunPhaseHooks(FramePhase::Input);
    RunUpdates();
    routines_->Tick();
    invokes_->Tick();
    auto& delayed = delayedDestroys_;
    // An object due now is only marked and queued, so its memory remains for the phases up to
    // FlushDestroyed.
    for (auto& d : delayed)
        if (d.obj && Time::timeAsDouble() >= d.due) Destroy(d.obj.get());
    std::erase_if(delayed, [](const DelayedDestroy& d) { return !d.obj; });
    RunPhaseHooks(FramePhase::Routines);
    RunFixedSteps();
    RunPhaseHooks(FramePhase::Tweens);
    RunLateUpdates();
    RunPhaseHooks(FramePhase::Render);
    routines_->TickEndOfFrame();
    RunPhaseHooks(FramePhase::EndOfFrame);
    FlushDestroyed();
}

void Engine::BroadcastQuit() {
    // The count is fixed first, so components made by a handler are not called; disabled ones are,
    // if they were awakened.
    size_t n = components_.size();
    for (size_t i = 0; i < n; ++i)
        if (!components_[i]->IsDestroyed() && components_[i]->awakened_)
            components_[i]->OnApplicationQuit();
}

void Engine::BroadcastPause(bool paused) {
    size_t n = components_.size();
    for (size_t i = 0; i < n; ++i)
        if (components_[i]->isActiveAndEnabled()) components_[i]->OnApplicationPause(paused);
}

void Destroy(GameObject* obj) {
    Engine::Get().Destroy(obj);
}
void Destroy(Component* c) {
    Engine::Get().Destroy(c);
}
void Destroy(GameObject* obj, float delaySeconds) {
    if (delaySeconds <= 0) return Destroy(obj);
    // With a delay of 2 at time 10.5, RunFrame destroys the object in the first frame at or past
    // 12.5.
    Engine::Get().delayedDestroys_.push_back(
        {Ref<GameObject>(obj), Time::timeAsDouble() + delaySeconds});
}

}  // namespace platform
