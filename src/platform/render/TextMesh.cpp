/*
 * Turns a string into one batch of textured quads in world space. Collect lays the text out with
 * the default font, moves each quad's corners through the object's matrix and adds the batch to
 * pass.effects, using the fields that Deserialize reads. Without a font or text it adds nothing.
 */
#include "platform/render/TextMesh.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/core/Transform.h"

namespace platform {

PLATFORM_COMPONENT(TextMesh);

void TextMesh::Collect(CameraPass& pass) {
    Font* font = Font::Default();
    if (!font || text.empty()) return;
    // With the defaults, 1 * 13 / 10 gives a size of 1.3, so the layout is asked for 64 / 1.3,
    // about 49 pixels a unit. The 1e-3 floor below keeps a zero size from dividing by zero.
    float size = characterSize * fontSize / 10.0f;
    // Rasterise at about 64 pixels a line whatever the world size.
    auto layout =
        font->Layout(text, size, 64.0f / std::max(size, 1e-3f), {0, 0, 0, 0}, anchor, false);
    ImmediateBatch b;
    b.texture = font->atlas();
    b.sortingOrder = sortingOrder;
    Mat4 m = transform()->localToWorldMatrix();
    b.distance = (m.MultiplyPoint3x4({}) - pass.position).magnitude();
    Color t = material_->color;
    Color32 c = Color32::From({color.r * t.r, color.g * t.g, color.b * t.b, color.a * t.a});
    for (auto& q : layout.quads) {
        const Rect& r = q.position;
        Vec3 p[4] = {m.MultiplyPoint3x4({r.x, r.y, 0}), m.MultiplyPoint3x4({r.xMax(), r.y, 0}),
                     m.MultiplyPoint3x4({r.xMax(), r.yMax(), 0}),
                     m.MultiplyPoint3x4({r.x, r.yMax(), 0})};
        Vec2 uv[4] = {q.uv.min(), {q.uv.xMax(), q.uv.y}, q.uv.max(), {q.uv.x, q.uv.yMax()}};
        AddQuad(b.vertices, p, uv, c);
    }
    pass.effects.push_back(std::move(b));
}

void TextMesh::Deserialize(const Fields& f) {
    Renderer::Deserialize(f);
    f.Get("text", text);
    f.Get("fontSize", fontSize);
    f.Get("characterSize", characterSize);
    f.Get("anchor", anchor);
    f.Get("color", color);
}

}  // namespace platform
