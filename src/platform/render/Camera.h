#pragma once
// A view into the scene: perspective or orthographic, clearing to a colour, drawn in
// depth order, limited to the layers of its culling mask, into the screen or a texture.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Rect.h"

namespace platform {

class RenderTexture;

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

struct Ray {
    Vec3 origin;
    Vec3 direction;
    Vec3 GetPoint(float d) const { return origin + direction * d; }
};

class Camera : public Component {
public:
    Camera();
    ~Camera() override;

    float fieldOfView = 60;  // vertical, degrees
    bool orthographic = false;
    float orthographicSize = 5;  // half the view's height in world units
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
    float depth = 0;
    uint32_t cullingMask = 0xFFFFFFFFu;
    Rect rect{0, 0, 1, 1};  // normalised viewport
    RenderTexture* targetTexture = nullptr;

    // The camera tagged "MainCamera" (first enabled), or nullptr. Remembered until the
    // scene changes (Scene::revision), so asking every frame costs nothing.
    static Camera* main();
    // The enabled cameras of active objects, in scene order.
    static std::vector<Camera*> allCameras();

    // Size of what the camera draws into, in pixels.
    int pixelWidth() const;
    int pixelHeight() const;
    Rect pixelRect() const;
    float aspect() const;

    Mat4 worldToCameraMatrix() const;  // GL view matrix (looking down -z)
    Mat4 projectionMatrix() const;

    // Screen points are pixels from the lower-left corner with z the distance in world
    // units in front of the camera; viewport points are 0..1.
    Vec3 WorldToScreenPoint(Vec3 world) const;
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3 WorldToViewportPoint(Vec3 world) const;
    Vec3 ViewportToWorldPoint(Vec3 viewport) const;
    Vec3 ScreenToViewportPoint(Vec3 screen) const;
    Vec3 ViewportToScreenPoint(Vec3 viewport) const;
    Ray ScreenPointToRay(Vec3 screen) const;
    Ray ViewportPointToRay(Vec3 viewport) const;

    void Deserialize(const Fields& f) override;

private:
    // The view matrix, kept until the camera's pose moves on: every name label asks for it
    // each frame, and making it means inverting a matrix.
    mutable Mat4 view_;
    mutable uint32_t viewRevision_ = 0;
    mutable bool viewKnown_ = false;
};

}  // namespace platform
