/*
 * Sets up a stage and a camera whose picture lands in a raw image. The constructor builds them,
 * models placed under the stage then go through Adopt, and Release takes it all down, also from
 * the destructor.
 */
#include "game/screens/ModelPreview.h"

#include "game/screens/ScreenUtil.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Image.h"

namespace Korvo::Rondafel {

ModelPreview::ModelPreview(const std::string& name, int layer, platform::Vec3 position,
                           platform::Quat rotation, platform::RawImage* image)
    : layer_(layer), image_(image) {
    platform::GameObject* stage = platform::GameObject::Create(name);
    stage->transform()->set_position(position);
    stage->transform()->set_rotation(rotation);
    stage_ = stage;
    // With no image to draw for, only the stage is made; the camera and texture stay null, which
    // Release allows for.
    if (!image) return;
    platform::GameObject* cam = platform::GameObject::Create(name + "Camera");
    // The offset is added along the world axes, so the stage's rotation turns the models but not
    // the camera. For a stage at (10, 0, 0) the camera stands at (10, 1.6, -4.2).
    cam->transform()->set_position(position + platform::Vec3{0, 1.6f, -4.2f});
    cam->transform()->set_rotation(platform::Quat::Euler(14, 0, 0));
    auto* camera = cam->AddComponent<platform::Camera>();
    camera->fieldOfView = 40;
    // The mask has one bit per layer: layer 5 gives 32.
    camera->cullingMask = 1u << layer;
    camera->clearFlags = platform::CameraClearFlags::SolidColor;
    camera->backgroundColor = platform::Color::clear();
    camera->depth = -10;
    texture_ = std::make_unique<platform::RenderTexture>(720, 720);
    camera->targetTexture = texture_.get();
    cam->AddComponent<platform::Light>()->intensity = 1.1f;
    image->texture = texture_.get();
    camera_ = cam;
}

void ModelPreview::Adopt(platform::GameObject* model) const {
    platform::SetLayerInTree(model, layer_);
    // A previewed model is only looked at: it leaves the physics world alone.
    for (auto* body : model->GetComponentsInChildren<platform::Rigidbody>(true))
        platform::Destroy(body);
    for (auto* collider : model->GetComponentsInChildren<platform::Collider>(true))
        platform::Destroy(collider);
    // These are local values, so the model must already have its parent. Its scale is kept as
    // authored.
    model->transform()->set_localPosition({0, 0, 0});
    model->transform()->set_localRotation(platform::Quat::identity());
}

ModelPreview::~ModelPreview() {
    Release();
}

void ModelPreview::Release() {
    if (stage_) platform::Destroy(stage_.get());
    if (camera_) {
        // The camera outlives this frame's end; it must not draw into a freed texture.
        camera_->GetComponent<platform::Camera>()->targetTexture = nullptr;
        platform::Destroy(camera_.get());
    }
    // The window may have given the image another texture since; only this preview's own is taken
    // away.
    if (image_ && image_->texture == texture_.get()) image_->texture = nullptr;
    // Clearing the references makes a second call do nothing, as when the destructor follows an
    // explicit Release. The texture itself is freed with the object.
    stage_ = nullptr;
    camera_ = nullptr;
    image_ = nullptr;
}

}  // namespace Korvo::Rondafel
