#pragma once
// Base of everything a camera draws: a material, a sorting order within its queue, and
// the draw calls it adds to a camera's pass.
#include <memory>

#include "platform/core/Component.h"
#include "platform/render/ColorTarget.h"
#include "platform/render/DrawList.h"
#include "platform/render/Material.h"

namespace platform {

class Renderer : public Component, public ColorTarget {
public:
    int sortingOrder = 0;

    const std::shared_ptr<Material>& sharedMaterial() const { return material_; }
    void set_sharedMaterial(std::shared_ptr<Material> m) {
        material_ = m ? std::move(m) : Material::Default();
        ownMaterial_ = false;
    }
    // This renderer's own material: the shared one is copied on first use, so changing
    // it changes this renderer only.
    Material& material();

    Color animatedColor() const override { return material_->color; }
    void set_animatedColor(Color c) override { material().color = c; }

    // Adds this renderer's draws to the camera's pass.
    virtual void Collect(CameraPass& pass) = 0;

    // Renderer fields shared by every kind: "sortingOrder", "material" {...}.
    void Deserialize(const Fields& f) override;

protected:
    std::shared_ptr<Material> material_ = Material::Default();
    bool ownMaterial_ = false;
};

}  // namespace platform
