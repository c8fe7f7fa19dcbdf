#pragma once
// Base of everything a canvas draws: a colour, whether pointers can hit it, and the
// triangles it adds for its rectangle.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/ColorTarget.h"
#include "platform/render/DrawList.h"
#include "platform/ui/UILayout.h"

namespace platform {

class Canvas;
class RectTransform;

class Graphic : public Component, public ColorTarget {
public:
    bool raycastTarget = true;

    Color color() const { return color_; }
    void set_color(Color c) { color_ = c; }
    // The colour's alpha alone (fade tweens).
    float alpha() const { return color_.a; }
    void set_alpha(float a) { color_.a = a; }
    // Multiplied over the colour by a button's or toggle's transition.
    Color tint() const { return tint_; }
    void set_tint(Color c) { tint_ = c; }

    Color animatedColor() const override { return color_; }
    void set_animatedColor(Color c) override { color_ = c; }

    RectTransform* rectTransform() const;
    Canvas* canvas() const;
    virtual Texture2D* mainTexture() const { return nullptr; }
    // Adds this graphic's triangles in screen pixels; `color` already holds the tint and
    // the canvas groups' alpha.
    virtual void Populate(std::vector<Vertex>& out, const UIRect& frame, Color color);
    // Whether a point (local units) hits the graphic.
    virtual bool Raycast(Vec2 local, const Rect& rect) const { return rect.Contains(local); }
    virtual void SetNativeSize() {}

    void Deserialize(const Fields& f) override;

protected:
    Color color_ = Color::white();
    Color tint_ = Color::white();
};

// Adds a quad: `pos` in local units through `world`, `uv` over the texture.
void AddUIQuad(std::vector<Vertex>& out, const Mat4& world, const Rect& pos, const Rect& uv,
               Color32 c);
Color Multiply(Color a, Color b);

}  // namespace platform
