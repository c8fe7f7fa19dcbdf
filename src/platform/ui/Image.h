#pragma once
// A sprite in a rectangle: stretched (simple), nine-sliced by the sprite's border, or
// partly filled (horizontal, vertical or radial, by fillAmount; DOFillAmount tweens it).
#include "platform/core/Object.h"
#include "platform/render/Sprite.h"
#include "platform/tween/TweenShortcuts.h"
#include "platform/ui/Graphic.h"

namespace platform {

class Image : public Graphic, public IFillTarget {
public:
    enum class Type { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
    // Radial90 and Radial180 sweep like Radial360 here: the game fills whole circles.
    enum class FillMethod {
        Horizontal = 0,
        Vertical = 1,
        Radial90 = 2,
        Radial180 = 3,
        Radial360 = 4
    };
    // Horizontal: Left 0 / Right 1; vertical: Bottom 0 / Top 1; radial: Bottom 0, Right 1,
    // Top 2, Left 3.
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;
    bool fillCenter = true;

    Sprite* sprite() const { return sprite_.get(); }
    void set_sprite(Sprite* s) { sprite_ = s; }
    float fillAmount() const override { return fillAmount_; }
    void set_fillAmount(float v) override { fillAmount_ = Mathf::Clamp01(v); }

    Texture2D* mainTexture() const override { return sprite_ ? sprite_->texture() : nullptr; }
    void Populate(std::vector<Vertex>& out, const UIRect& frame, Color color) override;
    // The rectangle takes the sprite's size in pixels.
    void SetNativeSize() override;
    void Deserialize(const Fields& f) override;

private:
    void PopulateSliced(std::vector<Vertex>& out, const UIRect& frame, Color32 c) const;
    void PopulateFilled(std::vector<Vertex>& out, const UIRect& frame, Color32 c) const;
    Ref<Sprite> sprite_;
    float fillAmount_ = 1;
};

// Any texture in a rectangle (a camera's render target, a downloaded picture).
class RawImage : public Graphic {
public:
    Ref<Texture2D> texture;
    Rect uvRect{0, 0, 1, 1};
    Texture2D* mainTexture() const override { return texture.get(); }
    void Populate(std::vector<Vertex>& out, const UIRect& frame, Color color) override;
    void SetNativeSize() override;
    void Deserialize(const Fields& f) override;
};

}  // namespace platform
