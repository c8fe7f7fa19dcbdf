#pragma once
// A picture for the UI: a rectangle of a texture with a pivot and, for sliced images, a
// border. Loaded from content as "<path>.png" (or .jpg); an optional "<path>.sprite.json"
// {"pivot": [x, y], "border": [left, bottom, right, top], "pixelsPerUnit": n} adds the rest.
#include <memory>

#include "platform/assets/Asset.h"
#include "platform/render/Rect.h"
#include "platform/render/Texture2D.h"

namespace platform {

class Sprite : public Asset {
public:
    // A sprite on a texture someone else keeps alive.
    static std::unique_ptr<Sprite> Create(Texture2D* texture, Rect rect, Vec2 pivot = {0.5f, 0.5f},
                                          float pixelsPerUnit = 100, Border border = {});
    // A sprite that owns its texture.
    static std::unique_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture,
                                          Vec2 pivot = {0.5f, 0.5f});

    Texture2D* texture() const { return texture_.get(); }
    const Rect& rect() const { return rect_; }
    // Pivot in pixels from the rectangle's lower-left corner.
    Vec2 pivot() const { return {pivot_.x * rect_.width, pivot_.y * rect_.height}; }
    Vec2 normalizedPivot() const { return pivot_; }
    const Border& border() const { return border_; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    // Texture coordinates of the rectangle.
    Rect uv() const;

    // Reads a sprite from content; nullptr (logged) when the picture is missing or broken.
    static std::unique_ptr<Asset> Load(const std::string& path, class AssetGroup& group);

private:
    std::shared_ptr<Texture2D> texture_;
    Rect rect_;
    Vec2 pivot_{0.5f, 0.5f};
    Border border_;
    float pixelsPerUnit_ = 100;
};

}  // namespace platform
