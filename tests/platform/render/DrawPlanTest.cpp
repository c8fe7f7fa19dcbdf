// The order GL gets a frame's draws in: joined by look where no pixel can tell, in their
// own order where they may share pixels.
#include <gtest/gtest.h>

#include "platform/render/DrawPlan.h"
#include "platform/render/Mesh.h"

using namespace platform;

namespace {

// A screen rectangle of two triangles, its vertices tagged with `tag` in red.
ImmediateBatch Rectangle(Texture2D* tex, float x0, float x1, uint8_t tag) {
    ImmediateBatch b;
    b.texture = tex;
    // Every rectangle spans the same y from 0 to 10, so whether two of them overlap depends on
    // their x ranges alone.
    Vec3 p[4] = {{x0, 0, 0}, {x1, 0, 0}, {x1, 10, 0}, {x0, 10, 0}};
    Vec2 uv[4] = {};
    AddQuad(b.vertices, p, uv, {tag, 0, 0, 255});
    return b;
}

// The tags of the stream in order, one per batch.
std::vector<int> Tags(const FramePlan& plan) {
    // Works only while each batch is a single quad, which takes six vertices in the stream; the
    // first of the six stands for its batch.
    std::vector<int> out;
    for (size_t i = 0; i < plan.stream.size(); i += 6)
        out.push_back(plan.stream[i].color.r);
    return out;
}

TEST(DrawPlanTest, ScreenBatchesJoinTheirLookUnlessADrawBetweenReachesThem) {
    Texture2D a(1, 1), b(1, 1);
    struct Case {
        const char* what;
        std::vector<ImmediateBatch> ui;
        std::vector<Texture2D*> textures;  // of the planned draws, in order
        std::vector<int> tags;
    };
    // In the first case, 3 lies clear of 2 and may move up to join 1, and 4 then joins 2, giving
    // the stream 1, 3, 2, 4. In the second, 3 covers x from 5 to 15 and shares 5 to 10 with 2, so
    // it has to stay behind it. In the third, 3 only touches 2 at x = 20, which already counts as
    // reaching it.
    Case cases[] = {
        {"two labels on two panels",
         {Rectangle(&a, 0, 10, 1), Rectangle(&b, 0, 10, 2), Rectangle(&a, 20, 30, 3),
          Rectangle(&b, 20, 30, 4)},
         {&a, &b},
         {1, 3, 2, 4}},
        {"a panel over the label it would pass",
         {Rectangle(&a, 0, 10, 1), Rectangle(&b, 0, 10, 2), Rectangle(&a, 5, 15, 3)},
         {&a, &b, &a},
         {1, 2, 3}},
        {"touching edges keep their order",
         {Rectangle(&a, 0, 10, 1), Rectangle(&b, 10, 20, 2), Rectangle(&a, 20, 30, 3)},
         {&a, &b, &a},
         {1, 2, 3}},
    };
    for (Case& c : cases) {
        FrameData frame;
        frame.ui = c.ui;
        FramePlan plan;
        plan.Build(frame, 64, 1);
        std::vector<Texture2D*> textures;
        for (const PlannedDraw& d : plan.ui)
            textures.push_back(d.texture);
        EXPECT_EQ(textures, c.textures) << c.what;
        EXPECT_EQ(Tags(plan), c.tags) << c.what;
    }
}

TEST(DrawPlanTest, DifferentClippingIsNotJoined) {
    Texture2D a(1, 1);
    FrameData frame;
    frame.ui = {Rectangle(&a, 0, 10, 1), Rectangle(&a, 20, 30, 2)};
    // The two rectangles share a texture and lie apart, so they would join if the clipping were
    // the same.
    frame.ui[1].clip = true;
    frame.ui[1].clipRect = {20, 0, 5, 10};
    FramePlan plan;
    plan.Build(frame, 64, 1);
    ASSERT_EQ(plan.ui.size(), 2u);
    EXPECT_TRUE(plan.ui[1].clip);
}

// Collects draws in pass and plans them on demand. The draws store plain pointers to meshes and
// materials, so whatever a test adds has to live until its last Plan call.
class MeshPlanTest : public testing::Test {
protected:
    MeshPlanTest() {
        pass.projection = Mat4::Ortho(-10, 10, -10, 10, -10, 10);
        red.color = {1, 0, 0, 1};
        green.color = {0, 1, 0, 1};
        green.lit = false;
        blue.color = {0, 0, 1, 1};
        blue.mainTexture = Ref<Texture2D>(&tex);
    }
    void Add(Mesh* mesh, const Material& m, Vec3 at) {
        MeshDraw& d = pass.opaque.emplace_back();
        d.mesh = mesh;
        d.material = &m;
        d.model = Mat4::TRS(at, Quat::identity(), {1, 1, 1});
    }
    // Rebuilds the one shared plan from the current pass. The returned reference, and any taken
    // from it earlier, is overwritten by the next call, so finish checking one plan before making
    // another.
    const FramePlan& Plan(uint32_t maxInstances = 64, uint32_t align = 1) {
        FrameData frame;
        frame.passes = {pass};
        plan.Build(frame, maxInstances, align);
        return plan;
    }
    std::unique_ptr<Mesh> cube = Mesh::Box(), sphere = Mesh::Sphere();
    // Declared before the materials and so destroyed after them, because blue holds a Ref to it.
    Texture2D tex{1, 1};
    Material red, green, blue;
    CameraPass pass;
    FramePlan plan;
};

TEST_F(MeshPlanTest, MeshesOfOneLookAreOneDrawWithTheirOwnColoursAndLighting) {
    // Colour and lighting differ, mesh and texture do not.
    Add(cube.get(), red, {-5, 0, 0});
    Add(cube.get(), green, {0, 0, 0});
    Add(sphere.get(), red, {0, 5, 0});
    Add(cube.get(), red, {5, 0, 0});
    Add(cube.get(), blue, {0, -5, 0});
    const PassPlan& p = Plan().passes[0];
    // The three cubes in red, green and red join past the sphere, which lies elsewhere on the
    // screen. The sphere is a draw of its own, and the blue cube is another because of its
    // texture.
    ASSERT_EQ(p.opaque.size(), 3u);
    EXPECT_EQ(p.opaque[0].mesh, cube.get());
    EXPECT_EQ(p.opaque[0].count, 3u);
    EXPECT_EQ(p.opaque[1].mesh, sphere.get());
    EXPECT_EQ(p.opaque[2].material, &blue);
    // Instances keep the order in which they were added: first + 1 is the green cube, and first +
    // 2 the red one at x = 5.
    const MeshInstance& second = plan.instances[p.opaque[0].first + 1];
    EXPECT_EQ(second.color[1], 1.0f);
    EXPECT_EQ(second.look[0], 0) << "unlit";
    EXPECT_EQ(plan.instances[p.opaque[0].first + 2].model[12], 5.0f) << "its own place";
}

// Two looks on the same spot could be at the very same depth, where the later wins.
TEST_F(MeshPlanTest, AMeshDoesNotPassAnotherLookItCouldTie) {
    Add(cube.get(), red, {0, 0, 0});
    Add(sphere.get(), red, {0, 0, 0});
    Add(cube.get(), red, {0, 0, 0});
    EXPECT_EQ(Plan().passes[0].opaque.size(), 3u);
    // The sphere now spans z from 4.5 to 5.5 and the cubes -0.5 to 0.5. They still overlap on
    // screen, but no depth can be equal, so the depth test gives the same picture in either order.
    pass.opaque[1].model = Mat4::TRS({0, 0, 5}, Quat::identity(), {1, 1, 1});
    EXPECT_EQ(Plan().passes[0].opaque.size(), 2u) << "the sphere behind: nothing to tie";
}

TEST_F(MeshPlanTest, ADrawTakesAtMostTheBlockAndStartsOnTheAlignment) {
    for (int i = 0; i < 5; ++i)
        Add(cube.get(), red, {i * 2.0f - 4, 0, 0});
    // With at most 2 instances to a draw, five cubes split into 2, 2 and 1. With an alignment of 4
    // the draws start at 0, 4 and 8, leaving gaps between them.
    const PassPlan& p = Plan(2, 4).passes[0];
    ASSERT_EQ(p.opaque.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(p.opaque[i].first, i * 4);
        EXPECT_EQ(p.opaque[i].count, i < 2 ? 2u : 1u);
    }
    // The last draw uses one instance, but room for a full block of 2 must follow its start at 8.
    EXPECT_GE(plan.instances.size(), 8u + 2u) << "a whole block after the last";
}

TEST_F(MeshPlanTest, BlendedDrawsKeepBackToFrontWhereTheyOverlap) {
    Material glass;
    glass.blend = BlendMode::Alpha;
    Texture2D spark(1, 1);
    auto add = [&](Vec3 at, float distance) {
        MeshDraw& d = pass.transparent.emplace_back();
        d.mesh = cube.get();
        d.material = &glass;
        d.model = Mat4::TRS(at, Quat::identity(), {1, 1, 1});
        d.distance = distance;
    };
    add({-5, 0, 0}, 9);
    add({5, 0, 0}, 7);
    // A spark between the two in distance, over the nearer glass only.
    ImmediateBatch& fx = pass.effects.emplace_back();
    fx.texture = &spark;
    fx.distance = 8;
    // The spark covers x from 4 to 6 and y from 0 to 1, and the nearer glass reaches up to y =
    // 0.5, so they share pixels. Joining the glasses would draw the nearer one before the spark
    // that lies behind it.
    Vec3 q[4] = {{4, 0, 0}, {6, 0, 0}, {6, 1, 0}, {4, 1, 0}};
    Vec2 uv[4] = {};
    AddQuad(fx.vertices, q, uv, {255, 255, 255, 255});
    const PassPlan& p = Plan().passes[0];
    ASSERT_EQ(p.blended.size(), 3u);
    EXPECT_EQ(p.blended[0].count, 1u) << "the farther glass alone";
    EXPECT_EQ(p.blended[1].texture, &spark);
    EXPECT_EQ(p.blended[2].mesh, cube.get());
    // Away from the nearer glass, the spark lets the two glasses join.
    for (Vertex& v : pass.effects[0].vertices)
        v.position.y += 5;
    const PassPlan& moved = Plan().passes[0];
    // Raised by 5, the spark covers y from 5 to 6 and touches neither glass, so the nearer glass
    // may pass it: one draw of two glasses and one of the spark.
    ASSERT_EQ(moved.blended.size(), 2u);
    EXPECT_EQ(moved.blended[0].count, 2u);
}

}  // namespace
