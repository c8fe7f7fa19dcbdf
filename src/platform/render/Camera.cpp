/*
 * Computes a camera's view and projection matrices, converts points between world, viewport and
 * screen space, and keeps the list of live cameras that main and allCameras search. The
 * constructor and destructor maintain that list and touch the scene, on whose revision the
 * remembered main camera depends. Screen conversions go through viewport space using the pixel
 * rectangle, and rays are built from two points converted back to the world. The view matrix is
 * cached, while the projection is computed on each call.
 */
#include "platform/render/Camera.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/render/Texture2D.h"

namespace platform {

PLATFORM_COMPONENT(Camera);

namespace {
Mat4 FlipZ() {
    Mat4 m;
    m.at(2, 2) = -1;
    return m;
}

// Every live camera, in creation order: the scene is never walked to find one.
std::vector<Camera*>& Registry() {
    // Created on first use, so the list exists before the first camera adds itself, even during
    // static initialisation.
    static std::vector<Camera*> cameras;
    return cameras;
}
struct MainCache {
    uint64_t revision = 0;
    Camera* camera = nullptr;
};
MainCache g_main;
}  // namespace

Camera::Camera() {
    Registry().push_back(this);
    Scene::Touch();
}

Camera::~Camera() {
    std::erase(Registry(), this);
    Scene::Touch();
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    for (Camera* c : Registry())
        if (c->isActiveAndEnabled()) out.push_back(c);
    std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) {
        return Scene::InTreeOrder(a->gameObject(), b->gameObject());
    });
    return out;
}

Camera* Camera::main() {
    if (g_main.revision == Scene::revision()) return g_main.camera;
    Camera* found = nullptr;
    for (Camera* c : Registry())
        if (c->isActiveAndEnabled() && c->gameObject()->CompareTag("MainCamera") &&
            (!found || Scene::InTreeOrder(c->gameObject(), found->gameObject())))
            found = c;
    // A search that finds nothing is remembered too, so a scene without a main camera is not
    // searched again until its revision changes.
    g_main = {Scene::revision(), found};
    return found;
}

Rect Camera::pixelRect() const {
    float w = targetTexture ? static_cast<float>(targetTexture->width())
                            : static_cast<float>(Screen::width());
    float h = targetTexture ? static_cast<float>(targetTexture->height())
                            : static_cast<float>(Screen::height());
    // A rect of {0.5, 0, 0.5, 1} on an 800 x 600 target gives {400, 0, 400, 600}, the right half.
    return {rect.x * w, rect.y * h, rect.width * w, rect.height * h};
}
int Camera::pixelWidth() const {
    return static_cast<int>(pixelRect().width);
}
int Camera::pixelHeight() const {
    return static_cast<int>(pixelRect().height);
}
float Camera::aspect() const {
    Rect r = pixelRect();
    return r.height > 0 ? r.width / r.height : 1;
}

Mat4 Camera::worldToCameraMatrix() const {
    const Transform* t = transform();
    const uint32_t revision = t->poseRevision();
    // The flag is needed because the first pose revision could equal viewRevision_'s initial 0.
    // The matrix is built with unit scale, so scaling the camera's object does not distort the
    // view.
    if (!viewKnown_ || revision != viewRevision_) {
        // Our world is left-handed; GL's eye space looks down -z.
        view_ = FlipZ() * Mat4::TRS(t->position(), t->rotation(), Vec3::one()).inverse();
        viewRevision_ = revision;
        viewKnown_ = true;
    }
    return view_;
}

Mat4 Camera::projectionMatrix() const {
    if (orthographic) {
        float h = orthographicSize, w = h * aspect();
        return Mat4::Ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
    }
    return Mat4::Perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
    Vec3 v = worldToCameraMatrix().MultiplyPoint3x4(world);
    float d = -v.z;
    if (orthographic) {
        float h = orthographicSize, w = h * aspect();
        return {(v.x / w + 1) * 0.5f, (v.y / h + 1) * 0.5f, d};
    }
    float t = std::tan(fieldOfView * kDeg2Rad * 0.5f);
    // Avoids dividing by zero for a point in the camera's own plane; the returned z is still the
    // real d. Behind the camera d is negative and x and y come out mirrored, so callers need to
    // check z before using them.
    float dd = std::fabs(d) < 1e-6f ? 1e-6f : d;
    // The view's half height at distance d is d * t. With a 90 degree field of view and aspect 1,
    // the eye-space point (2, 0, -4) has d = 4 and maps to (0.75, 0.5, 4).
    return {(v.x / (dd * t * aspect()) + 1) * 0.5f, (v.y / (dd * t) + 1) * 0.5f, d};
}

// Inverts WorldToViewportPoint, with vp.z as the distance in front of the camera: in the same 90
// degree view, (0.75, 0.5, 4) becomes (2, 0, -4) in eye space. In perspective, a distance of 0
// gives the camera's position whatever x and y are.
Vec3 Camera::ViewportToWorldPoint(Vec3 vp) const {
    float nx = vp.x * 2 - 1, ny = vp.y * 2 - 1, d = vp.z;
    Vec3 v;
    if (orthographic) {
        float h = orthographicSize;
        v = {nx * h * aspect(), ny * h, -d};
    } else {
        float t = std::tan(fieldOfView * kDeg2Rad * 0.5f);
        v = {nx * d * t * aspect(), ny * d * t, -d};
    }
    return worldToCameraMatrix().inverse().MultiplyPoint3x4(v);
}

Vec3 Camera::ScreenToViewportPoint(Vec3 s) const {
    Rect r = pixelRect();
    // An empty viewport yields 0 instead of a division by zero; z passes through because it is a
    // world distance, not pixels.
    return {r.width > 0 ? (s.x - r.x) / r.width : 0, r.height > 0 ? (s.y - r.y) / r.height : 0,
            s.z};
}
Vec3 Camera::ViewportToScreenPoint(Vec3 v) const {
    Rect r = pixelRect();
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}
Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}
Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(Vec3 vp) const {
    // Two points one unit apart in depth give the direction for both projections: orthographic
    // rays come out parallel, perspective ones spread from the camera. The origin lies on the near
    // plane, not at the camera.
    Vec3 a = ViewportToWorldPoint({vp.x, vp.y, nearClipPlane});
    Vec3 b = ViewportToWorldPoint({vp.x, vp.y, nearClipPlane + 1});
    return {a, (b - a).normalized()};
}
Ray Camera::ScreenPointToRay(Vec3 s) const {
    return ViewportPointToRay(ScreenToViewportPoint(s));
}

void Camera::Deserialize(const Fields& f) {
    f.Get("fieldOfView", fieldOfView);
    f.Get("orthographic", orthographic);
    f.Get("orthographicSize", orthographicSize);
    f.Get("nearClipPlane", nearClipPlane);
    f.Get("farClipPlane", farClipPlane);
    f.Get("clearFlags", clearFlags);
    f.Get("backgroundColor", backgroundColor);
    f.Get("depth", depth);
    f.Get("cullingMask", cullingMask);
    std::vector<float> r;
    // Anything but exactly four numbers leaves the viewport as it was.
    if (f.Get("rect", r) && r.size() == 4) rect = {r[0], r[1], r[2], r[3]};
}

}  // namespace platform
