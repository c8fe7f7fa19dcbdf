/*
 * Turns mesh objects and their blob shadows into entries of a camera pass. MeshRenderer::Collect
 * picks the mesh, adds it to the opaque or transparent list, and then calls the shadow on the same
 * object, which adds a quad to the pass's effects. A shadow is thus collected only along with a
 * mesh that has triangles. ReadMeshField turns a name into a mesh for both components that have
 * one.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/assets/AssetGroup.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"

namespace platform {

PLATFORM_COMPONENT(MeshFilter);
PLATFORM_COMPONENT(MeshRenderer);
PLATFORM_COMPONENT(BlobShadow);

Mesh* ReadMeshField(const Fields& f, const char* key) {
    std::string name;
    // A missing key and an empty name also give null, and the callers then keep the mesh they
    // have.
    if (!f.Get(key, name) || name.empty()) return nullptr;
    // Built-in names go first, so they hide an asset of the same name.
    if (Mesh* m = Mesh::Builtin(name)) return m;
    AssetGroup& g = f.group() ? *f.group() : Resources::Group();
    Mesh* m = g.Load<Mesh>(name);
    if (!m) f.Report("no mesh \"" + name + "\"");
    return m;
}

void MeshFilter::Deserialize(const Fields& f) {
    if (Mesh* m = ReadMeshField(f, "mesh")) mesh = m;
}

Mesh* MeshRenderer::activeMesh() const {
    // A filter decides even when its own mesh is empty; the renderer's mesh is then not used
    // instead.
    if (auto* filter = GetComponent<MeshFilter>()) return filter->mesh.get();
    return mesh.get();
}

void MeshRenderer::Collect(CameraPass& pass) {
    Mesh* m = activeMesh();
    if (!m || m->triangles.empty()) return;
    MeshDraw d;
    d.model = transform()->localToWorldMatrix();
    d.mesh = m;
    d.material = material_.get();
    d.sortingOrder = sortingOrder;
    // Measured to the middle of the bounds in world space, as a mesh's origin may lie far from its
    // middle.
    d.distance = (d.model.MultiplyPoint3x4(m->bounds().center) - pass.position).magnitude();
    (material_->transparent() ? pass.transparent : pass.opaque).push_back(d);
    if (auto* shadow = GetComponent<BlobShadow>(); shadow && shadow->enabled())
        shadow->Collect(pass);
}

void MeshRenderer::Deserialize(const Fields& f) {
    Renderer::Deserialize(f);
    if (Mesh* m = ReadMeshField(f, "mesh")) mesh = m;
}

Texture2D* BlobShadow::DiscTexture(Color tint) {
    auto make = [](Color tint) {
        const int n = 64;
        auto t = std::make_unique<Texture2D>(n, n);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                // Pixel centres are mapped to -1..1, so r is 0 in the middle and 1 at the edge.
                // The smooth curve gives alpha 0.5 at r = 0.5 and flattens out at both ends; the
                // corners clamp to 0.
                float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
                float r = std::sqrt(dx * dx + dy * dy);
                float a = Mathf::Clamp01(1 - r);
                t->SetPixel(x, y, {tint.r, tint.g, tint.b, a * a * (3 - 2 * a)});
            }
        t->Apply();
        return t;
    };
    static std::unique_ptr<Texture2D> black = make(Color::black()), white = make(Color::white());
    // Any tint other than white gets the black disc.
    return tint == Color::white() ? white.get() : black.get();
}

void BlobShadow::Collect(CameraPass& pass) const {
    Vec3 p = transform()->position();
    float height = p.y - groundY;
    if (height < 0) return;
    // With a fadeHeight of 6, a height of 3 gives a fade of 0.5: the radius shrinks to 0.8 of its
    // full size, and the opacity is halved. The floor keeps a zero fadeHeight from dividing by
    // zero.
    float fade = Mathf::Clamp01(1 - height / std::max(fadeHeight, 0.01f));
    if (fade <= 0) return;
    Vec3 s = transform()->lossyScale();
    float r = size * 0.5f * std::max(s.x, s.z) * (0.6f + 0.4f * fade);
    // Raised a little, so that the disc does not flicker against ground at the same height.
    float y = groundY + 0.01f;
    Vec3 q[4] = {
        {p.x - r, y, p.z - r}, {p.x + r, y, p.z - r}, {p.x + r, y, p.z + r}, {p.x - r, y, p.z + r}};
    Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    ImmediateBatch b;
    b.texture = DiscTexture(Color::black());
    b.sortingOrder = -1000;  // under everything else that is transparent
    b.distance = (p - pass.position).magnitude();
    AddQuad(b.vertices, q, uv, Color32::From({1, 1, 1, opacity * fade}));
    pass.effects.push_back(std::move(b));
}

void BlobShadow::Deserialize(const Fields& f) {
    f.Get("size", size);
    f.Get("opacity", opacity);
    f.Get("groundY", groundY);
    f.Get("fadeHeight", fadeHeight);
}

}  // namespace platform
