/*
 * Builds triangle meshes from formulas or from OBJ text, and keeps their normals, bounds and
 * revision. The round shapes made from a profile go through Revolve, with AddDisc closing their
 * flat ends; the others fill the arrays themselves. Each generator finishes with
 * RecalculateBounds, because the box does not follow the vertices by itself. Code that edits the
 * public arrays later must do the same, and must raise the revision, which is what GpuResources
 * compares before it sends a mesh again.
 */
#include "platform/render/Mesh.h"

#include <map>
#include <sstream>

#include "platform/assets/AssetGroup.h"
#include "platform/assets/Content.h"
#include "platform/core/Log.h"
#include "platform/render/GpuResources.h"

namespace platform {
namespace {
// Runs during static initialisation, so that asset groups can find the loader for Mesh by its
// type. The value itself is never read.
[[maybe_unused]] const bool registered = [] {
    AssetLoaders::Register(typeid(Mesh), Mesh::Load);
    return true;
}();

// A surface of revolution around y: `profile` gives (radius, y, normal radial, normal y)
// from bottom to top; the seam repeats its first column so texture coordinates wrap.
std::unique_ptr<Mesh> Revolve(int segments, const std::vector<Vec2>& ring,
                              const std::vector<Vec2>& normal, const std::vector<float>& v) {
    // The three lists run in parallel, one entry per row, and ring's length sets the row count;
    // normal and v must be at least as long. segments must be above zero, since the angles are
    // divided by it.
    auto m = std::make_unique<Mesh>();
    int rows = static_cast<int>(ring.size());
    for (int r = 0; r < rows; ++r)
        for (int s = 0; s <= segments; ++s) {
            float a = 2 * kPi * s / segments;
            float c = std::cos(a), sn = std::sin(a);
            m->vertices.push_back({ring[r].x * c, ring[r].y, ring[r].x * sn});
            m->normals.push_back(Vec3{normal[r].x * c, normal[r].y, normal[r].x * sn}.normalized());
            m->uv.push_back({static_cast<float>(s) / segments, v[r]});
        }
    for (int r = 0; r + 1 < rows; ++r)
        for (int s = 0; s < segments; ++s) {
            // A row holds segments + 1 vertices, so b is the vertex straight above a. With 24
            // segments, row 1 and column 2 give a = 1 * 25 + 2 = 27 and b = 27 + 25 = 52.
            uint32_t a = r * (segments + 1) + s, b = a + segments + 1;
            m->triangles.insert(m->triangles.end(), {a, b, a + 1, a + 1, b, b + 1});
        }
    return m;
}

void AddDisc(Mesh& m, int segments, float radius, float y, float ny) {
    // Taken before anything is added, so the disc can go onto a mesh that already has vertices. It
    // brings its own rim instead of sharing the side's, because the normals differ there and the
    // edge has to stay sharp.
    uint32_t center = static_cast<uint32_t>(m.vertices.size());
    m.vertices.push_back({0, y, 0});
    m.normals.push_back({0, ny, 0});
    m.uv.push_back({0.5f, 0.5f});
    for (int s = 0; s <= segments; ++s) {
        float a = 2 * kPi * s / segments;
        m.vertices.push_back({radius * std::cos(a), y, radius * std::sin(a)});
        m.normals.push_back({0, ny, 0});
        m.uv.push_back({0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    }
    // The rim has segments + 1 vertices after the centre, so the last triangle ends on the
    // repeated first one and needs no wrap-around.
    for (int s = 0; s < segments; ++s)
        m.triangles.insert(m.triangles.end(), {center, center + 1 + s, center + 2 + s});
}
}  // namespace

Mesh::~Mesh() {
    // The object's GPU fields are still readable here, and Release needs them to tell whether
    // there is a copy to free.
    GpuResources::Release(*this);
}

// Empties the mesh but counts as a change like any other, so the renderer learns of it through the
// revision.
void Mesh::Clear() {
    vertices.clear();
    normals.clear();
    uv.clear();
    colors.clear();
    triangles.clear();
    bounds_ = {};
    ++revision_;
}

void Mesh::RecalculateNormals() {
    // Starts from zero for each vertex, then sums the normals of the triangles that use it. A
    // vertex shared by several triangles is therefore shaded smoothly across them.
    normals.assign(vertices.size(), Vec3{});
    // The bound leaves out an incomplete triple at the end.
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        uint32_t a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
        if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
        // The cross product is left at its full length, twice the triangle's area, so larger
        // triangles weigh more in the average. The order of the corners decides which side the
        // normal points to.
        Vec3 n = Vec3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (auto& n : normals)
        n = n.normalized();
    ++revision_;
}

// Leaves the revision alone, since the box is not part of what is sent to the GPU.
void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        bounds_ = {};
        return;
    }
    // Starting from a real vertex rather than zero keeps the origin out of the box of a mesh that
    // lies away from it. For x from 2 to 6 the centre is 4 and the extent 2.
    Vec3 lo = vertices[0], hi = vertices[0];
    for (auto& v : vertices) {
        lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
        hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
    }
    bounds_ = {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

Mesh* Mesh::Builtin(const std::string& name) {
    // The cache owns the shapes and keeps them until exit, so callers get a plain pointer they
    // must not delete. Each name has its own entry: "Cube" and "Box" are two separate meshes.
    static std::map<std::string, std::unique_ptr<Mesh>> cache;
    if (auto it = cache.find(name); it != cache.end()) return it->second.get();
    std::unique_ptr<Mesh> m;
    if (name == "Sphere")
        m = Sphere();
    else if (name == "Cube" || name == "Box")
        m = Box();
    else if (name == "Cylinder")
        m = Cylinder();
    else if (name == "Capsule")
        m = Capsule();
    else if (name == "Cone")
        m = Cone();
    else if (name == "Plane")
        m = Plane();
    else if (name == "Quad")
        m = Quad();
    else if (name == "Torus")
        m = Torus();
    // An unknown name is not cached. ReadMeshField takes the null as its cue to look for an asset
    // instead.
    if (!m) return nullptr;
    m->set_name(name);
    return (cache[name] = std::move(m)).get();
}

std::unique_ptr<Mesh> Mesh::Sphere(int segments, int rings, float radius) {
    std::vector<Vec2> ring, normal;
    std::vector<float> v;
    for (int r = 0; r <= rings; ++r) {
        // Runs from -90 degrees at the bottom pole to +90 at the top; with 16 rings, r = 8 is the
        // equator. The unit circle's cosine and sine serve as the normal, and scaled by the radius
        // as the position.
        float a = kPi * r / rings - kPi / 2;
        ring.push_back({radius * std::cos(a), radius * std::sin(a)});
        normal.push_back({std::cos(a), std::sin(a)});
        v.push_back(static_cast<float>(r) / rings);
    }
    auto m = Revolve(segments, ring, normal, v);
    m->RecalculateBounds();
    return m;
}

std::unique_ptr<Mesh> Mesh::Box(Vec3 size) {
    auto m = std::make_unique<Mesh>();
    Vec3 h = size * 0.5f;
    // Each row is a face: its outward normal, then the directions in which u and v grow.
    const Vec3 axes[6][3] = {
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
        {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}}};
    for (auto& f : axes) {
        // Every face gets four vertices of its own, 24 in all, so that its normal stays flat up to
        // the edges.
        uint32_t base = static_cast<uint32_t>(m->vertices.size());
        for (int i = 0; i < 4; ++i) {
            // Goes round the face as (-1,-1), (1,-1), (1,1), (-1,1). The corner p then has
            // components of 1 or -1, and scaling by the half size puts it in place: a size of 2
            // along x gives x = 1 or -1.
            float su = (i == 1 || i == 2) ? 1.0f : -1.0f, sv = i >= 2 ? 1.0f : -1.0f;
            Vec3 p = f[0] + f[1] * su + f[2] * sv;
            m->vertices.push_back(Vec3::Scale(p, h));
            m->normals.push_back(f[0]);
            m->uv.push_back({(su + 1) / 2, (sv + 1) / 2});
        }
        m->triangles.insert(m->triangles.end(),
                            {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    m->RecalculateBounds();
    return m;
}

std::unique_ptr<Mesh> Mesh::Cylinder(int segments, float radius, float height) {
    float h = height / 2;
    // Two rows are enough for the straight side, with normals that point purely outwards.
    auto m = Revolve(segments, {{radius, -h}, {radius, h}}, {{1, 0}, {1, 0}}, {0, 1});
    AddDisc(*m, segments, radius, h, 1);
    AddDisc(*m, segments, radius, -h, -1);
    m->RecalculateBounds();
    return m;
}

std::unique_ptr<Mesh> Mesh::Capsule(int segments, float radius, float height) {
    // Two half spheres joined by the straight part; total height includes the caps.
    float straight = std::max(0.0f, height / 2 - radius);
    std::vector<Vec2> ring, normal;
    std::vector<float> v;
    // At least two steps per half sphere, however few segments are asked for; 24 segments give 6.
    int caps = std::max(2, segments / 4);
    // Both halves include the equator, at -straight and at +straight, and the band Revolve lays
    // between those two rows is the cylinder wall. When height is no more than twice the radius,
    // straight is 0 and the shape is a plain sphere of that radius.
    for (int half = 0; half < 2; ++half)
        for (int r = 0; r <= caps; ++r) {
            float a = (half == 0 ? -kPi / 2 : 0) + (kPi / 2) * r / caps;
            float y = radius * std::sin(a) + (half == 0 ? -straight : straight);
            ring.push_back({radius * std::cos(a), y});
            normal.push_back({std::cos(a), std::sin(a)});
            // Follows the height instead of the row, so the texture is not squeezed in the caps.
            // With height 2 and radius 0.5 the lower equator is at y = -0.5 and gets 0.25. The
            // floor avoids dividing by zero.
            v.push_back((y + height / 2) / std::max(height, 1e-4f));
        }
    auto m = Revolve(segments, ring, normal, v);
    m->RecalculateBounds();
    return m;
}

std::unique_ptr<Mesh> Mesh::Cone(int segments, float radius, float height) {
    // The normal's upward share for an outward share of 1. With radius 0.5 and height 1 it is (1,
    // 0.5), at right angles to the side's direction (-0.5, 1). Revolve brings it to unit length.
    // height must not be zero.
    float slope = radius / height;
    // The base lies at y = 0 and the tip at height, so the origin is the middle of the base, not
    // of the cone.
    auto m = Revolve(segments, {{radius, 0}, {0.0001f, height}}, {{1, slope}, {1, slope}}, {0, 1});
    AddDisc(*m, segments, radius, 0, -1);
    m->RecalculateBounds();
    return m;
}

std::unique_ptr<Mesh> Mesh::Plane(float size, int cells) {
    auto m = std::make_unique<Mesh>();
    // Guards the divisions below; fewer than one cell becomes one.
    cells = std::max(1, cells);
    for (int z = 0; z <= cells; ++z)
        for (int x = 0; x <= cells; ++x) {
            float u = static_cast<float>(x) / cells, w = static_cast<float>(z) / cells;
            m->vertices.push_back({(u - 0.5f) * size, 0, (w - 0.5f) * size});
            m->normals.push_back({0, 1, 0});
            m->uv.push_back({u, w});
        }
    for (int z = 0; z < cells; ++z)
        for (int x = 0; x < cells; ++x) {
            // The same grid numbering as in Revolve, with cells + 1 vertices in a row.
            uint32_t a = z * (cells + 1) + x, b = a + cells + 1;
            m->triangles.insert(m->triangles.end(), {a, b, a + 1, a + 1, b, b + 1});
        }
    m->RecalculateBounds();
    return m;
}

std::unique_ptr<Mesh> Mesh::Quad(float size) {
    auto m = std::make_unique<Mesh>();
    float h = size / 2;
    m->vertices = {{-h, -h, 0}, {h, -h, 0}, {h, h, 0}, {-h, h, 0}};
    m->normals.assign(4, {0, 0, -1});
    m->uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // This corner order makes the cross product point to -z, in agreement with the normals above.
    m->triangles = {0, 2, 1, 0, 3, 2};
    m->RecalculateBounds();
    return m;
}

// radius reaches from the centre to the middle of the tube and thickness is the tube's own radius,
// so the defaults extend to 0.65. Both directions repeat their first vertices at the end, to let
// the texture coordinates run up to 1.
std::unique_ptr<Mesh> Mesh::Torus(int segments, int sides, float radius, float thickness) {
    auto m = std::make_unique<Mesh>();
    for (int s = 0; s <= segments; ++s) {
        float a = 2 * kPi * s / segments;
        Vec3 dir{std::cos(a), 0, std::sin(a)};
        for (int t = 0; t <= sides; ++t) {
            float b = 2 * kPi * t / sides;
            Vec3 n = dir * std::cos(b) + Vec3{0, std::sin(b), 0};
            m->vertices.push_back(dir * radius + n * thickness);
            m->normals.push_back(n);
            m->uv.push_back({static_cast<float>(s) / segments, static_cast<float>(t) / sides});
        }
    }
    for (int s = 0; s < segments; ++s)
        for (int t = 0; t < sides; ++t) {
            uint32_t a = s * (sides + 1) + t, b = a + sides + 1;
            m->triangles.insert(m->triangles.end(), {a, a + 1, b, a + 1, b + 1, b});
        }
    m->RecalculateBounds();
    return m;
}

std::unique_ptr<Mesh> Mesh::FromObj(const std::string& text, std::string& error) {
    std::vector<Vec3> pos, nrm;
    std::vector<Vec2> tex;
    auto m = std::make_unique<Mesh>();
    // Maps each combination of position, texture coordinate and normal to its vertex. Corners that
    // agree in all three share one; a position with two texture coordinates becomes two vertices.
    std::map<std::tuple<int, int, int>, uint32_t> seen;
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    auto fail = [&](const std::string& what) {
        error = "line " + std::to_string(lineNo) + ": " + what;
        return nullptr;
    };
    // OBJ indices are 1-based, negative ones count back from the last element.
    auto index = [](int i, size_t n) { return i < 0 ? static_cast<int>(n) + i : i - 1; };
    while (std::getline(in, line)) {
        ++lineNo;
        std::istringstream ls(line);
        std::string kind;
        if (!(ls >> kind) || kind[0] == '#') continue;
        if (kind == "v" || kind == "vn") {
            Vec3 p;
            if (!(ls >> p.x >> p.y >> p.z)) return fail("expected three numbers");
            (kind == "v" ? pos : nrm).push_back(p);
        } else if (kind == "vt") {
            Vec2 t;
            if (!(ls >> t.x >> t.y)) return fail("expected two numbers");
            tex.push_back(t);
        } else if (kind == "f") {
            std::vector<uint32_t> face;
            std::string corner;
            while (ls >> corner) {
                int vi = 0, ti = 0, ni = 0;
                // Tried from the fullest form down, since a bare "%d" would accept the others too
                // and lose their parts. For "3//7" the first pattern stops after the 3, and the
                // second reads both numbers.
                if (std::sscanf(corner.c_str(), "%d/%d/%d", &vi, &ti, &ni) == 3 ||
                    std::sscanf(corner.c_str(), "%d//%d", &vi, &ni) == 2 ||
                    std::sscanf(corner.c_str(), "%d/%d", &vi, &ti) == 2 ||
                    std::sscanf(corner.c_str(), "%d", &vi) == 1) {
                } else {
                    return fail("bad face corner \"" + corner + "\"");
                }
                int v = index(vi, pos.size());
                // OBJ has no index 0, so 0 means the part was not given, and -1 carries that on.
                int t = ti ? index(ti, tex.size()) : -1;
                int n = ni ? index(ni, nrm.size()) : -1;
                // The sizes are those read so far, so a face can refer only to elements above it
                // in the text.
                if (v < 0 || v >= static_cast<int>(pos.size()) ||
                    t >= static_cast<int>(tex.size()) || n >= static_cast<int>(nrm.size()))
                    return fail("face index out of range");
                auto key = std::make_tuple(v, t, n);
                auto it = seen.find(key);
                if (it == seen.end()) {
                    it = seen.emplace(key, static_cast<uint32_t>(m->vertices.size())).first;
                    m->vertices.push_back(pos[v]);
                    m->uv.push_back(t >= 0 ? tex[t] : Vec2{});
                    m->normals.push_back(n >= 0 ? nrm[n] : Vec3{});
                }
                face.push_back(it->second);
            }
            if (face.size() < 3) return fail("a face needs three corners");
            // Fans out from the first corner: four corners give (0, 1, 2) and (0, 2, 3). This
            // suits convex faces.
            for (size_t i = 1; i + 1 < face.size(); ++i)
                m->triangles.insert(m->triangles.end(), {face[0], face[i], face[i + 1]});
        }
    }
    // Computed only when the text has no normals at all; given ones are kept as they are.
    if (nrm.empty()) m->RecalculateNormals();
    m->RecalculateBounds();
    return m;
}

// Every failure is logged here and comes back as null, whether the file is not found, cannot be
// read or does not parse.
std::unique_ptr<Asset> Mesh::Load(const std::string& path, AssetGroup&) {
    auto file = Content::Resolve(path, {".obj", ""});
    if (!file) {
        Log::Error("no mesh \"" + path + "\" in the content");
        return nullptr;
    }
    auto text = Content::ReadFile(*file);
    std::string error;
    auto mesh = text ? FromObj(*text, error) : nullptr;
    if (!mesh) Log::Error(file->string() + ": " + (text ? error : "cannot read"));
    return mesh;
}

}  // namespace platform
