/*
 * Pins down the order in which component callbacks run. Recorder appends a line to a shared log
 * from nearly every callback, and the tests compare whole sequences after running frames, so an
 * extra, missing or misplaced call fails. A test usually builds its objects, runs a frame to get
 * the Start calls over, throws that part of the log away with Take, and then makes the change it
 * is about. The last tests look at fixed steps, component removal and reparenting through state
 * instead of, or besides, the log.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "support/EngineFixture.h"

using namespace platform;

namespace {

// Global because the recorders are created by the engine and have no link to the test; the fixture
// clears it for each test.
std::vector<std::string> g_log;

class Recorder : public Component {
public:
    std::string id = "r";
    std::function<void()> onNextUpdate;  // runs once, in the next Update
    // Unlike onNextUpdate it is not cleared after the call; a component's single Start is what
    // keeps it to one run.
    std::function<void()> onStart;
    void Awake() override { g_log.push_back(id + ".Awake"); }
    void OnEnable() override { g_log.push_back(id + ".OnEnable"); }
    void Start() override {
        g_log.push_back(id + ".Start");
        if (onStart) onStart();
    }
    void Update() override {
        g_log.push_back(id + ".Update");
        // The member is emptied before the call, so the callback runs once and may itself set
        // another for the next Update.
        if (auto once = std::exchange(onNextUpdate, nullptr)) once();
    }
    // Counted, not logged: how many fixed steps fall into a frame depends on time, and log entries
    // for them would upset the exact sequences.
    void FixedUpdate() override { ++fixedSteps; }
    void LateUpdate() override { g_log.push_back(id + ".LateUpdate"); }
    void OnDisable() override { g_log.push_back(id + ".OnDisable"); }
    void OnDestroy() override { g_log.push_back(id + ".OnDestroy"); }
    int fixedSteps = 0;
};

// Returns the component; its object bears the same name and is reached through gameObject().
Recorder* Make(const std::string& id, Transform* parent = nullptr) {
    auto* g = GameObject::Create(id, parent);
    auto* r = g->AddComponent<Recorder>();
    r->id = id;
    return r;
}

class LifecycleTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Objects of the previous test may have logged during its teardown, after its last Take.
        g_log.clear();
    }
    // Hands over the log and leaves it empty, so each expectation covers what happened since the
    // previous Take.
    std::vector<std::string> Take() { return std::exchange(g_log, {}); }
};

TEST_F(LifecycleTest, AddedComponentAwakensAtOnceAndStartsBeforeItsFirstUpdate) {
    // The id is set after AddComponent, so the creation callbacks log under the default.
    Make("a");
    EXPECT_EQ(Take(), (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    Frame();
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.Start", "a.Update", "a.LateUpdate"}));
    Frame();
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, ObjectCreatedDuringUpdateJoinsTheNextFrame) {
    Recorder* a = Make("a");
    Frame();
    Take();
    // b awakes and is enabled inside a's Update, but gets no Start, Update or LateUpdate until the
    // next frame.
    a->onNextUpdate = [&] { Make("b"); };
    Frame();
    EXPECT_EQ(Take(),
              (std::vector<std::string>{"a.Update", "r.Awake", "r.OnEnable", "a.LateUpdate"}));
    Frame();
    // Every pending Start runs before the frame's first Update.
    EXPECT_EQ(Take(), (std::vector<std::string>{"b.Start", "a.Update", "b.Update", "a.LateUpdate",
                                                "b.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyDuringUpdateSkipsTheRestOfTheFrameAndFreesAtItsEnd) {
    Recorder* a = Make("a");
    Recorder* b = Make("b");
    Frame();
    Take();
    Ref<Recorder> refB(b);
    Ref<GameObject> refObj(b->gameObject());
    a->onNextUpdate = [&] {
        // OnDisable runs inside this call, which places it right after a.Update in the log. b's
        // Update and LateUpdate are skipped, and OnDestroy waits until the LateUpdate calls are
        // done.
        Destroy(b->gameObject());
        EXPECT_FALSE(refB);  // null from the moment of the call
        EXPECT_FALSE(refObj);
    };
    Frame();
    EXPECT_EQ(Take(),
              (std::vector<std::string>{"a.Update", "b.OnDisable", "a.LateUpdate", "b.OnDestroy"}));
    Frame();
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.Update", "a.LateUpdate"}));
    // a's object is the one root left.
    EXPECT_EQ(Scene::Roots().size(), 1u);
}

TEST_F(LifecycleTest, DeactivatingAParentDisablesTheSubtreeAndReactivatingNeverAwakensTwice) {
    Recorder* parent = Make("p");
    Make("c", parent->transform())->id = "c";
    Frame();
    Take();
    // The callbacks run within SetActive, parent before child, so the log can be checked without a
    // frame.
    parent->gameObject()->SetActive(false);
    EXPECT_EQ(Take(), (std::vector<std::string>{"p.OnDisable", "c.OnDisable"}));
    Frame();
    EXPECT_TRUE(Take().empty());
    parent->gameObject()->SetActive(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"p.OnEnable", "c.OnEnable"}));
    Frame();
    // Neither Awake nor Start shows up again: both belong to the first activation.
    EXPECT_EQ(Take(),
              (std::vector<std::string>{"p.Update", "c.Update", "p.LateUpdate", "c.LateUpdate"}));
}

TEST_F(LifecycleTest, ComponentOnAnInactiveObjectWaitsForActivationToAwake) {
    auto* g = GameObject::Create("g");
    // Has to come before AddComponent, which on an active object would call Awake at once.
    g->SetActive(false);
    g->AddComponent<Recorder>();
    Frame();
    EXPECT_TRUE(Take().empty());
    g->SetActive(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
}

// Hooks run in creation order whenever each component started: ones made on a hidden
// object (awake or not yet) and shown later go before those made after them, and a hidden
// one is passed over.
TEST_F(LifecycleTest, HooksRunInCreationOrderWhateverOrderTheComponentsStartedIn) {
    GameObject* hidden = GameObject::Create("a");
    // a is hidden before it gets its component, so it has not awoken, while c below is hidden
    // after its Awake and lacks just its Start. The two cover both kinds of late starter.
    hidden->SetActive(false);
    Recorder* a = hidden->AddComponent<Recorder>();
    a->id = "a";
    Recorder* b = Make("b");
    Recorder* c = Make("c");
    c->gameObject()->SetActive(false);
    Make("d");
    Frame();
    Take();
    c->gameObject()->SetActive(true);
    Frame();
    // c starts a frame later than b and d, yet updates between them, where it was created.
    EXPECT_EQ(Take(),
              (std::vector<std::string>{"c.OnEnable", "c.Start", "b.Update", "c.Update", "d.Update",
                                        "b.LateUpdate", "c.LateUpdate", "d.LateUpdate"}));
    hidden->SetActive(true);
    b->gameObject()->SetActive(false);
    Frame();
    // a was made first but awakes last, and still leads both walks. b, now hidden, leaves no gap
    // in the order.
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.OnDisable", "a.Start",
                                                "a.Update", "c.Update", "d.Update", "a.LateUpdate",
                                                "c.LateUpdate", "d.LateUpdate"}));
}

// A component put away leaves the update lists at the end of the frame and comes back at
// its place in creation order. One shown by an Update during the walk is called in that
// walk only if it comes after the caller, as if it had never left.
TEST_F(LifecycleTest, ComponentShownAgainRunsAtItsPlaceInCreationOrder) {
    Recorder* a = Make("a");
    Recorder* b = Make("b");
    Recorder* c = Make("c");
    Frame();
    a->gameObject()->SetActive(false);
    c->gameObject()->SetActive(false);
    // The first frame drops a and c from the update lists at its end; the second runs with them
    // gone, so showing them later has to put them back.
    Frame();
    Frame();
    Take();
    b->onNextUpdate = [&] {
        a->gameObject()->SetActive(true);
        c->gameObject()->SetActive(true);
    };
    Frame();
    // When b shows them the Update walk has already passed a's place but not c's, so c is updated
    // in this frame and a is not. The LateUpdate walk starts afterwards and includes both.
    EXPECT_EQ(Take(), (std::vector<std::string>{"b.Update", "a.OnEnable", "c.OnEnable", "c.Update",
                                                "a.LateUpdate", "b.LateUpdate", "c.LateUpdate"}));
    Frame();
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.Update", "b.Update", "c.Update", "a.LateUpdate",
                                                "b.LateUpdate", "c.LateUpdate"}));
}

// A Start that shows components made before its own waits for the next frame to start
// them; the ones made after it start in the same frame, in creation order.
TEST_F(LifecycleTest, ComponentShownByAStartStartsInTheSameFrameOnlyWhenMadeAfterIt) {
    // a and c have awoken by the time they are hidden, but no frame has run, so their Start is
    // still due.
    Recorder* a = Make("a");
    a->gameObject()->SetActive(false);
    Recorder* b = Make("b");
    Recorder* c = Make("c");
    c->gameObject()->SetActive(false);
    b->onStart = [&] {
        a->gameObject()->SetActive(true);
        c->gameObject()->SetActive(true);
    };
    Take();
    Frame();
    // The walk over pending starts stands at b: c lies ahead and starts now, a lies behind.
    // Without its Start, a gets no Update or LateUpdate in this frame either.
    EXPECT_EQ(Take(),
              (std::vector<std::string>{"b.Start", "a.OnEnable", "c.OnEnable", "c.Start",
                                        "b.Update", "c.Update", "b.LateUpdate", "c.LateUpdate"}));
    Frame();
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.Start", "a.Update", "b.Update", "c.Update",
                                                "a.LateUpdate", "b.LateUpdate", "c.LateUpdate"}));
}

TEST_F(LifecycleTest, DisabledComponentGetsNoUpdateButKeepsItsObjectAlive) {
    Recorder* a = Make("a");
    Frame();
    Take();
    // This switches off the component, not its object. OnDisable is the one entry although a whole
    // frame follows.
    a->set_enabled(false);
    Frame();
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.OnDisable"}));
    a->set_enabled(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.OnEnable"}));
}

TEST_F(LifecycleTest, FixedUpdateRunsFiftyTimesPerSecondOfScaledTime) {
    Recorder* a = Make("a");
    // Fifty steps in one second make a fixed step of 0.02 s.
    Advance(1.0f);
    EXPECT_EQ(a->fixedSteps, 50);
    // At scale 0 the thirty frames add no scaled time, so no step falls due.
    Time::set_timeScale(0);
    Frames(30);
    EXPECT_EQ(a->fixedSteps, 50);  // a paused game steps no physics
    // The scale is static, so it is put back for the tests that follow.
    Time::set_timeScale(1);
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesItsObject) {
    Recorder* a = Make("a");
    auto* g = a->gameObject();
    Frame();
    Take();
    // The argument is the component, so the object stays a root of the scene. a is disabled before
    // the frame's walks, which is why no Update is logged between its two entries.
    Destroy(a);
    Frame();
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.OnDisable", "a.OnDestroy"}));
    EXPECT_EQ(g->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(Scene::Roots().size(), 1u);
}

TEST_F(LifecycleTest, ReparentingKeepsTheWorldPoseAndFollowsTheNewParentsActivity) {
    auto* p = GameObject::Create("p");
    p->transform()->set_position({10, 0, 0});
    p->transform()->set_localScale({2, 2, 2});
    auto* c = GameObject::Create("c");
    c->transform()->set_position({12, 4, 0});
    // The world position is kept and the local one worked out from the new parent: x is (12 - 10)
    // / 2 = 1, while the world y stays 4.
    c->transform()->SetParent(p->transform());
    EXPECT_NEAR(c->transform()->localPosition().x, 1.0f, 1e-5);
    EXPECT_NEAR(c->transform()->position().y, 4.0f, 1e-5);
    // c itself was not switched off; it is inactive through its parent, and Find by path passes
    // over it until p is active again.
    p->SetActive(false);
    EXPECT_FALSE(c->activeInHierarchy());
    EXPECT_EQ(GameObject::Find("p/c"), nullptr);
    p->SetActive(true);
    EXPECT_EQ(GameObject::Find("p/c"), c);
}

}  // namespace
