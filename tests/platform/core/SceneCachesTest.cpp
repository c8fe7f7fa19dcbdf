// What the engine remembers between frames (the main camera, world poses, answers to path
// lookups, which components have per-frame hooks) must follow every change to the scene.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/app/ScriptRunner.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "support/EngineFixture.h"

using namespace platform;

namespace {

class SceneCachesTest : public testing_support::EngineFixture {};

// The tag is what lets Camera::main() pick the camera. With no parent the object becomes a root,
// placed after the roots that exist already.
Camera* MakeCamera(const std::string& name, Transform* parent = nullptr) {
    GameObject* g = GameObject::Create(name, parent);
    g->set_tag("MainCamera");
    return g->AddComponent<Camera>();
}

TEST_F(SceneCachesTest, MainCameraFollowsTagsEnablingActivityDestructionAndSceneOrder) {
    EXPECT_EQ(Camera::main(), nullptr);
    // Holder is made before Late, so it stands first among the roots, and a camera later put below
    // it comes ahead of Late in scene order.
    GameObject* holder = GameObject::Create("Holder");
    Camera* late = MakeCamera("Late");
    EXPECT_EQ(Camera::main(), late);
    // A camera further up the scene wins, though it was made after.
    Camera* early = MakeCamera("Early", holder->transform());
    EXPECT_EQ(Camera::main(), early);
    // Early's own flags stay as they are here. It drops out because an object above it is
    // inactive, so the remembered answer must also react to changes further up.
    holder->SetActive(false);
    EXPECT_EQ(Camera::main(), late);
    holder->SetActive(true);
    EXPECT_EQ(Camera::main(), early);
    early->set_enabled(false);
    EXPECT_EQ(Camera::main(), late);
    early->set_enabled(true);
    early->gameObject()->set_tag("Untagged");
    EXPECT_EQ(Camera::main(), late);
    // allCameras() does not look at the tag: Early is untagged but enabled, so it is still listed,
    // and ahead of Late.
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{early, late}));
    // Early is still untagged, so with Late destroyed no camera qualifies. The check comes before
    // the frame that frees Late, when a remembered pointer would still look usable.
    Destroy(late->gameObject());
    EXPECT_EQ(Camera::main(), nullptr) << "destroyed, though not yet freed";
    Frame();
    early->gameObject()->set_tag("MainCamera");
    EXPECT_EQ(Camera::main(), early);
}

TEST_F(SceneCachesTest, WorldPoseFollowsEveryMoveAboveIt) {
    GameObject* root = GameObject::Create("Root");
    GameObject* mid = GameObject::Create("Mid", root->transform());
    GameObject* leaf = GameObject::Create("Leaf", mid->transform());
    leaf->transform()->set_localPosition({1, 0, 0});
    EXPECT_EQ(leaf->transform()->position(), Vec3(1, 0, 0));
    root->transform()->set_position({0, 5, 0});
    EXPECT_EQ(leaf->transform()->position(), Vec3(1, 5, 0));
    // Doubling Mid's scale stretches the leaf's offset from x = 1 to x = 2. The 5 in y comes from
    // the root above Mid, so it is not scaled.
    mid->transform()->set_localScale({2, 2, 2});
    EXPECT_EQ(leaf->transform()->position(), Vec3(2, 5, 0));
    EXPECT_EQ(leaf->transform()->lossyScale(), Vec3(2, 2, 2));
    // Ninety degrees about y turn +x into -z, so the leaf's offset (2, 0, 0) from the root becomes
    // (0, 0, -2).
    root->transform()->set_localEulerAngles({0, 90, 0});
    Vec3 turned = leaf->transform()->position();
    EXPECT_NEAR(turned.x, 0, 1e-5f);
    EXPECT_NEAR(turned.z, -2, 1e-5f);
    EXPECT_NEAR(leaf->transform()->eulerAngles().y, 90, 1e-3f);
    // Moved under another parent, it keeps its world pose and then follows the new one.
    GameObject* other = GameObject::Create("Other");
    // Taken before the change of parent, so the later comparison covers the new parent and its
    // move together.
    uint32_t before = leaf->transform()->poseRevision();
    leaf->transform()->SetParent(other->transform());
    Vec3 kept = leaf->transform()->position();
    EXPECT_NEAR(kept.x, turned.x, 1e-4f);
    EXPECT_NEAR(kept.z, turned.z, 1e-4f);
    other->transform()->Translate({0, 1, 0});
    EXPECT_NEAR(leaf->transform()->position().y, kept.y + 1, 1e-4f);
    EXPECT_NE(leaf->transform()->poseRevision(), before);
    uint32_t still = leaf->transform()->poseRevision();
    // The leaf's revision was read just before this move. Had the old parent kept any link to the
    // leaf, the number would change here.
    root->transform()->Translate({3, 0, 0});
    EXPECT_EQ(leaf->transform()->poseRevision(), still) << "no longer below the root";
}

// Children read since the last move and children not read, some of them then freed or
// moved elsewhere: a move of the parent still reaches exactly the ones left below it.
TEST_F(SceneCachesTest, WorldPoseFollowsTheParentWhicheverChildrenWereReadFreedOrMoved) {
    GameObject* root = GameObject::Create("Root");
    std::vector<GameObject*> kids;
    for (int i = 0; i < 6; ++i) {
        kids.push_back(GameObject::Create("Kid" + std::to_string(i), root->transform()));
        kids.back()->transform()->set_localPosition({static_cast<float>(i), 0, 0});
    }
    // The mix matters: 0 is read and freed, 1 is freed unread, 2 is read and moved away, 3 and 5
    // are read and stay, and 4 stays unread.
    for (int i : {0, 2, 3, 5})
        kids[i]->transform()->position();  // read: up to date until the next move
    GameObject* elsewhere = GameObject::Create("Elsewhere");
    // Elsewhere sits at the origin, so keeping the world pose leaves kid 2 at (2, 0, 0) under its
    // new parent too.
    kids[2]->transform()->SetParent(elsewhere->transform());
    Destroy(kids[0]);
    Destroy(kids[1]);
    // This frame frees kids 0 and 1, so the root's next moves run with them gone. Their entries in
    // kids now dangle, and the loops below must not touch them.
    Frame();
    uint32_t moved = kids[2]->transform()->poseRevision();
    root->transform()->set_position({0, 7, 0});
    for (int i : {3, 4, 5})
        EXPECT_EQ(kids[i]->transform()->position(), Vec3(static_cast<float>(i), 7, 0)) << i;
    EXPECT_EQ(kids[2]->transform()->position(), Vec3(2, 0, 0));
    EXPECT_EQ(kids[2]->transform()->poseRevision(), moved) << "no longer below the root";
    // By now 3, 4 and 5 have all been read since the last move, so the second move has to reach
    // them afresh, kid 4 included, which was unread the first time.
    root->transform()->set_position({0, -1, 0});
    for (int i : {3, 4, 5})
        EXPECT_EQ(kids[i]->transform()->position(), Vec3(static_cast<float>(i), -1, 0)) << i;
    elsewhere->transform()->set_position({0, 0, 4});
    EXPECT_EQ(kids[2]->transform()->position(), Vec3(2, 0, 4));
}

// A write of the value already held (bit for bit) is no move: the pose and the children's
// stay as they were read. Any other value, a negative zero included, is a move.
TEST_F(SceneCachesTest, WritingThePoseAlreadyHeldIsNoMove) {
    GameObject* root = GameObject::Create("Root");
    GameObject* ball = GameObject::Create("Ball", root->transform());
    GameObject* leaf = GameObject::Create("Leaf", ball->transform());
    // A shifted and turned root makes the ball's world values differ from its local ones, so the
    // position and rotation cases go through the conversion between the two.
    root->transform()->set_position({1, 2, 3});
    root->transform()->set_localEulerAngles({0, 30, 0});
    leaf->transform()->set_localPosition({1, 0, 0});
    Transform* t = ball->transform();
    Transform* l = leaf->transform();
    // Each case writes one property, and the cases share one ball, so a case starts from the pose
    // the earlier ones left. That is why the loop first writes k = 0 as its own baseline.
    struct Case {
        const char* name;
        std::function<void(float)> set;  // the same write for the same k
    } cases[] = {
        {"localPosition",
         [&](float k) {
             t->set_localPosition({k, 0, 2});
         }},
        {"localRotation", [&](float k) { t->set_localRotation(Quat::Euler(0, 45 + 10 * k, 0)); }},
        {"localEulerAngles",
         [&](float k) {
             t->set_localEulerAngles({0, 45 + 10 * k, 0});
         }},
        {"localScale",
         [&](float k) {
             t->set_localScale({2 + k, 2, 2});
         }},
        {"position",
         [&](float k) {
             t->set_position({1 + k, 2, 3});
         }},
        {"rotation", [&](float k) { t->set_rotation(Quat::Euler(0, 20 + 10 * k, 0)); }},
        {"negative zero",
         [&](float k) {
             // 0.0f and -0.0f compare equal with == and differ only in the sign bit. Going from k
             // = 0 to k = 1 therefore counts as a move only if the bits are compared.
             t->set_localPosition({k > 0 ? -0.0f : 0.0f, 0, 2});
         }},
    };
    for (const Case& c : cases) {
        c.set(0);
        // Reading the leaf brings its world pose up to date before the revisions are noted, so a
        // difference seen later comes from the writes alone.
        l->position();
        uint32_t revision = t->poseRevision(), leafRevision = l->poseRevision();
        c.set(0);
        EXPECT_EQ(t->poseRevision(), revision) << c.name;
        EXPECT_EQ(l->poseRevision(), leafRevision) << c.name;
        c.set(1);
        EXPECT_NE(t->poseRevision(), revision) << c.name;
        EXPECT_NE(l->poseRevision(), leafRevision) << c.name;
        // The leaf sits at (1, 0, 0) with no turn and unit scale, so its world matrix must be the
        // ball's times that. This checks that the pose was really recomputed, beyond the revision
        // having changed.
        Mat4 expected = t->localToWorldMatrix() * Mat4::TRS({1, 0, 0}, Quat::identity(), {1, 1, 1});
        for (int i = 0; i < 16; ++i)
            EXPECT_FLOAT_EQ(l->localToWorldMatrix().m[i], expected.m[i]) << c.name;
    }
}

TEST_F(SceneCachesTest, PathLookupsSeeNewRenamedAndFreedObjects) {
    GameObject* canvas = GameObject::Create("Canvas");
    // Asking before the button exists puts a miss on record, and creating the object must then
    // overturn it.
    EXPECT_EQ(ScriptRunner::FindPath("Canvas/**/okBtn"), nullptr);
    GameObject* button = GameObject::Create("okBtn", canvas->transform());
    EXPECT_EQ(ScriptRunner::FindPath("Canvas/**/okBtn"), button);
    // Renaming has to drop a remembered hit, and renaming back has to drop the miss that followed
    // it.
    button->set_name("cancelBtn");
    EXPECT_EQ(ScriptRunner::FindPath("Canvas/**/okBtn"), nullptr);
    button->set_name("okBtn");
    EXPECT_EQ(ScriptRunner::FindPath("Canvas/**/okBtn"), button);
    Destroy(button);
    Frame();
    EXPECT_EQ(ScriptRunner::FindPath("Canvas/**/okBtn"), nullptr);
}

// Overriding Update is what gives a component a per-frame hook, and the count shows how many
// frames really called it.
struct Counter : Component {
    int updates = 0;
    void Update() override { ++updates; }
};
// Overrides no hook, so the engine has nothing to call on it in a frame.
struct Quiet : Component {};

// Not derived from Component, so a query for it has to look at the object's real class and cross
// over to this base.
struct Clickable {
    virtual ~Clickable() = default;
    virtual int clicks() const = 0;
};
struct ClickCounter : Counter, Clickable {
    int clicks() const override { return 3; }
};

TEST_F(SceneCachesTest, TypeQueriesFindDerivedClassesAndInterfaces) {
    GameObject* g = GameObject::Create("G");
    g->AddComponent<Quiet>();
    auto* clicker = g->AddComponent<ClickCounter>();
    // Quiet was added first, so the query must pass over it and accept a class derived from the
    // one asked for.
    EXPECT_EQ(g->GetComponent<Counter>(), clicker);
    EXPECT_EQ(g->GetComponent<ClickCounter>(), clicker);
    ASSERT_NE(g->GetComponent<Clickable>(), nullptr);
    EXPECT_EQ(g->GetComponent<Clickable>()->clicks(), 3);
    EXPECT_EQ(GameObject::Create("H")->GetComponent<Clickable>(), nullptr);
    EXPECT_EQ(g->GetComponents<Component>().size(), 3u) << "the transform included";
}

TEST_F(SceneCachesTest, ComponentsWithoutHooksAreDroppedWhileOthersKeepRunning) {
    GameObject* g = GameObject::Create("G");
    g->AddComponent<Quiet>();
    auto* counter = g->AddComponent<Counter>();
    Frames(3);
    EXPECT_EQ(counter->updates, 3);
    // Added once frames have already run, so it must join hooks that are in use: the first counter
    // goes from 3 to 5 while this one gets only the last 2.
    auto* second = g->AddComponent<Counter>();
    Frames(2);
    EXPECT_EQ(counter->updates, 5);
    EXPECT_EQ(second->updates, 2);
}

TEST_F(SceneCachesTest, HooksAddedOrRemovedWhileTheirPhaseRunsWaitForTheNextFrame) {
    std::vector<std::string> log;
    int victim = 0, added = 0;
    bool once = true;
    // The lambda holds victim and added by reference. Both are assigned by the time it runs, since
    // no frame runs before victim is registered.
    int first = engine().AddHook(FramePhase::Tweens, [&] {
        log.push_back("first");
        if (!once) return;
        // Without this guard each later frame would add one more hook.
        once = false;
        engine().RemoveHook(victim);
        added = engine().AddHook(FramePhase::Tweens, [&] { log.push_back("added"); });
    });
    // Ordered after the first hook, so its turn is still to come when it is removed. The log shows
    // that it no longer runs in that same frame, while the hook added there starts one frame
    // later.
    victim = engine().AddHook(
        FramePhase::Tweens, [&] { log.push_back("victim"); }, 1);
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"first", "first", "added"}));
    engine().RemoveHook(added);
    Frame();
    // The added hook runs after the first, so if it were still registered it would be the last
    // entry.
    EXPECT_EQ(log.back(), "first");
    // The hook refers to locals of this test, so it must be gone before they are.
    engine().RemoveHook(first);
}

// What a walk of the scene from its roots finds, the reference the kind lists must match.
template <typename T>
std::vector<Component*> Walked(bool enabledOnly, bool includeInactive) {
    // Collected as Component pointers so the result compares directly with the engine's lists,
    // order included. With enabledOnly, components that are disabled or sit on an inactive object
    // are left out.
    std::vector<Component*> out;
    for (GameObject* root : Scene::Roots())
        for (T* c : root->GetComponentsInChildren<T>(includeInactive))
            if (!enabledOnly || c->isActiveAndEnabled()) out.push_back(c);
    return out;
}

template <typename T>
std::vector<Component*> Found(bool includeInactive) {
    // Converted to the element type Walked returns, so that == checks both the members and their
    // order.
    std::vector<Component*> out;
    for (T* c : GameObject::FindObjectsOfType<T>(includeInactive))
        out.push_back(c);
    return out;
}

TEST_F(SceneCachesTest, KindListsKeepTheOrderOfAWalkThroughEveryChangeToTheScene) {
    auto& lists = Engine::Get().lists();
    // The fixed seed gives the same sequence of changes on each run, so a reported step number can
    // be replayed.
    std::mt19937 random(5);
    std::vector<GameObject*> objects;
    // Needs at least one object, since the remainder by zero is undefined.
    auto pick = [&] { return objects[random() % objects.size()]; };
    // One list exists before the components it holds, the other is first asked for later.
    lists.Of<Counter>(ComponentLists::Holds::Enabled);
    for (int step = 0; step < 400; ++step) {
        // An empty scene forces a creation, which keeps pick() valid in the other branches.
        // Otherwise 0 makes a root, 1 a child, 2 to 6 change what exists and 7 may destroy
        // something.
        int what = objects.empty() ? 0 : static_cast<int>(random() % 8);
        if (what <= 1) {
            Transform* parent = objects.empty() || what == 0 ? nullptr : pick()->transform();
            objects.push_back(GameObject::Create(std::to_string(step), parent));
        } else if (what == 2) {
            GameObject* g = pick();
            if (random() % 2)
                g->AddComponent<Counter>();
            else
                g->AddComponent<Quiet>();
        } else if (what == 3) {
            if (auto* c = pick()->GetComponent<Counter>()) c->set_enabled(!c->enabled());
        } else if (what == 4) {
            GameObject* g = pick();
            g->SetActive(!g->activeSelf());
        } else if (what == 5) {
            pick()->transform()->SetSiblingIndex(static_cast<int>(random() % 4));
        } else if (what == 6) {
            // One time in four the object becomes a root. The new parent may also turn out to be
            // the object itself or one below it, so SetParent meets such requests too.
            GameObject* g = pick();
            GameObject* to = random() % 4 ? pick() : nullptr;
            g->transform()->SetParent(to ? to->transform() : nullptr);
        } else if (random() % 3 == 0) {
            GameObject* g = pick();
            Destroy(g);
            Frame();
            // Destroying an object takes everything below it along, so the raw pointers collected
            // so far can no longer be used. The list is rebuilt after the frame, inactive objects
            // included, or those could never be picked again.
            objects.clear();
            for (GameObject* root : Scene::Roots())
                for (Transform* t : root->GetComponentsInChildren<Transform>(true))
                    objects.push_back(t->gameObject());
            // Nothing is left to compare, and the next step starts by creating a root.
            if (objects.empty()) continue;
        } else if (auto* c = pick()->GetComponent<Counter>()) {
            // No frame follows, so the comparisons below meet a component that is destroyed but
            // not yet freed, and the lists must treat it just as the walk does.
            Destroy(c);
        }
        // Compared after each step, so the first mismatch points at the change that caused it. The
        // three Counter checks cover enabled components only, those on active objects, and all of
        // them.
        ASSERT_EQ(lists.Of<Counter>(ComponentLists::Holds::Enabled), Walked<Counter>(true, false))
            << "step " << step;
        ASSERT_EQ(Found<Counter>(false), Walked<Counter>(false, false)) << "step " << step;
        ASSERT_EQ(Found<Counter>(true), Walked<Counter>(false, true)) << "step " << step;
        ASSERT_EQ(Found<Quiet>(true), Walked<Quiet>(false, true)) << "step " << step;
    }
}

}  // namespace
