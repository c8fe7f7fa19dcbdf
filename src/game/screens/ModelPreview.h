#pragma once
// How a window shows 3D models over the 2D interface: a stage of its own, seen only by a
// camera of its own that draws into a texture a raw image of the window shows.
#include <memory>
#include <string>

#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace platform {
class GameObject;
class RawImage;
class RenderTexture;
}  // namespace platform

namespace Korvo::Rondafel {

class ModelPreview {
public:
    // The stage stands at `position` turned by `rotation`; its camera sees only `layer`, so
    // models put on the stage must be moved to that layer.
    ModelPreview(const std::string& name, int layer, platform::Vec3 position,
                 platform::Quat rotation, platform::RawImage* image);
    ~ModelPreview();
    ModelPreview(const ModelPreview&) = delete;
    ModelPreview& operator=(const ModelPreview&) = delete;

    platform::GameObject* stage() const { return stage_.get(); }
    // Readies a model placed on the stage (or under an object on it): moves it to the
    // camera's layer, takes it out of the physics world and sets it at its parent's origin.
    void Adopt(platform::GameObject* model) const;
    // Destroys the stage and the camera and leaves the raw image blank.
    void Release();

private:
    int layer_;
    platform::Ref<platform::GameObject> stage_;
    platform::Ref<platform::GameObject> camera_;
    platform::Ref<platform::RawImage> image_;
    std::unique_ptr<platform::RenderTexture> texture_;
};

}  // namespace Korvo::Rondafel
