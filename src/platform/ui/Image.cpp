/*
 * Builds the triangles for sprites and raw textures inside a rectangle. Image::Populate picks a
 * path by type: nine quads for a sliced sprite, a cut quad or a fan for a filled one, otherwise a
 * single quad. Positions stay in local units until they pass through the frame's world matrix, and
 * texture coordinates are cut by the same fractions as positions. Deserialize fills the fields
 * these paths read and loads the asset from the fields' own group, or from the shared Resources
 * group.
 */
#include "platform/ui/Image.h"

#include <algorithm>

#include "platform/assets/AssetGroup.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/core/RectTransform.h"

namespace platform {

PLATFORM_COMPONENT(Image);
PLATFORM_COMPONENT(RawImage);

namespace {
// Largest rectangle of the given width-to-height ratio, centred in r. For aspect 1, a 200 by 100
// rectangle becomes 100 by 100, moved 50 to the right. Without a usable ratio or height, r comes
// back unchanged.
Rect FitAspect(const Rect& r, float aspect) {
    if (aspect <= 0 || r.height <= 0) return r;
    if (r.width / r.height > aspect) {
        float w = r.height * aspect;
        return {r.x + (r.width - w) / 2, r.y, w, r.height};
    }
    float h = r.width / aspect;
    return {r.x, r.y + (r.height - h) / 2, r.width, h};
}

// Cuts by fractions of the width and height, so the same call serves positions and texture
// coordinates.
Rect SubRect(const Rect& r, float x0, float y0, float x1, float y1) {
    return Rect::MinMax(r.x + r.width * x0, r.y + r.height * y0, r.x + r.width * x1,
                        r.y + r.height * y1);
}
}  // namespace

void Image::Populate(std::vector<Vertex>& out, const UIRect& frame, Color color) {
    Color32 c = Color32::From(color);
    Sprite* s = sprite_.get();
    // Without a sprite or a border there is nothing to slice, and the plain quad below is used.
    if (type == Type::Sliced && s && !s->border().empty()) {
        PopulateSliced(out, frame, c);
        return;
    }
    if (type == Type::Filled) {
        PopulateFilled(out, frame, c);
        return;
    }
    Rect pos = frame.rect;
    if (preserveAspect && s && s->rect().height > 0)
        pos = FitAspect(pos, s->rect().width / s->rect().height);
    AddUIQuad(out, frame.world, pos, s ? s->uv() : Rect{0, 0, 1, 1}, c);
}

void Image::PopulateSliced(std::vector<Vertex>& out, const UIRect& frame, Color32 c) const {
    const Sprite& s = *sprite_;
    const Rect& r = frame.rect;
    const Rect uv = s.uv();
    const Border& b = s.border();
    // Borders shrink together when the rectangle is smaller than they are.
    float k = 1;
    // Borders of 30 and 30 in a width of 40 give k = 2/3, so each takes 20 and they meet without
    // overlapping. One k serves both axes, which keeps the corners' proportions.
    if (b.left + b.right > r.width && b.left + b.right > 0)
        k = std::min(k, r.width / (b.left + b.right));
    if (b.bottom + b.top > r.height && b.bottom + b.top > 0)
        k = std::min(k, r.height / (b.bottom + b.top));
    float xs[4] = {r.x, r.x + b.left * k, r.xMax() - b.right * k, r.xMax()};
    float ys[4] = {r.y, r.y + b.bottom * k, r.yMax() - b.top * k, r.yMax()};
    float sw = s.rect().width, sh = s.rect().height;
    // The full border is used here, without k: a shrunken corner shows its whole picture smaller
    // rather than cropped.
    float us[4] = {uv.x, uv.x + uv.width * b.left / sw, uv.xMax() - uv.width * b.right / sw,
                   uv.xMax()};
    float vs[4] = {uv.y, uv.y + uv.height * b.bottom / sh, uv.yMax() - uv.height * b.top / sh,
                   uv.yMax()};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) {
            if (x == 1 && y == 1 && !fillCenter) continue;
            // Missing borders, or borders that use up the whole rectangle, leave cells without
            // area.
            if (xs[x + 1] <= xs[x] || ys[y + 1] <= ys[y]) continue;
            AddUIQuad(out, frame.world, Rect::MinMax(xs[x], ys[y], xs[x + 1], ys[y + 1]),
                      Rect::MinMax(us[x], vs[y], us[x + 1], vs[y + 1]), c);
        }
}

void Image::PopulateFilled(std::vector<Vertex>& out, const UIRect& frame, Color32 c) const {
    float f = fillAmount_;
    if (f <= 0) return;
    Rect pos = frame.rect;
    Rect uv = sprite_ ? sprite_->uv() : Rect{0, 0, 1, 1};
    if (preserveAspect && sprite_ && sprite_->rect().height > 0)
        pos = FitAspect(pos, sprite_->rect().width / sprite_->rect().height);
    if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
        bool h = fillMethod == FillMethod::Horizontal;
        // The visible part runs from a to b. At a fill of 0.25, origin 0 keeps 0 to 0.25 and
        // origin 1 keeps 0.75 to 1.
        float a = fillOrigin == 1 ? 1 - f : 0, b = fillOrigin == 1 ? 1 : f;
        Rect p = h ? SubRect(pos, a, 0, b, 1) : SubRect(pos, 0, a, 1, b);
        Rect t = h ? SubRect(uv, a, 0, b, 1) : SubRect(uv, 0, a, 1, b);
        AddUIQuad(out, frame.world, p, t, c);
        return;
    }
    // A full circle covers the whole rectangle, so one quad replaces the fan.
    if (f >= 1) {
        AddUIQuad(out, frame.world, pos, uv, c);
        return;
    }
    // Radial: a fan from the centre, swept in the unit square and stretched onto the
    // rectangle (so the filled area is the fill amount whatever the shape); the corners are
    // added where the sweep passes them so every triangle's outer edge lies on one side.
    Vec2 center = pos.center();
    float hw = pos.width / 2, hh = pos.height / 2;
    // Degrees counter-clockwise from the right, indexed by origin: bottom, right, top, left.
    static constexpr float kStart[4] = {-90, 0, 90, 180};
    float start = kStart[std::clamp(fillOrigin, 0, 3)];
    float sweep = f * 360 * (fillClockwise ? -1 : 1);
    std::vector<float> angles{start};
    const float corners[4] = {45, 135, 225, 315};
    // With starts from -90 to 180 and sweeps under 360 either way, angles reach from -450 to 540;
    // the repeated turns cover the corners in that span. From the top, clockwise, a fill of 0.25
    // sweeps 90 to 0 and picks up 45, giving two triangles.
    for (int turn = -2; turn <= 2; ++turn)
        for (float ca : corners) {
            float a = ca + 360.0f * turn;
            // Strict comparisons keep a corner that is also the end of the sweep from being added
            // twice.
            bool inside =
                sweep < 0 ? (a < start && a > start + sweep) : (a > start && a < start + sweep);
            if (inside) angles.push_back(a);
        }
    angles.push_back(start + sweep);
    // A clockwise sweep was collected downwards; ascending order gives both directions the same
    // triangle winding.
    std::sort(angles.begin(), angles.end());
    auto edge = [&](float deg) {
        float r = deg * kDeg2Rad, cx = std::cos(r), sy = std::sin(r);
        // Scales the direction until its larger part is 1, which puts it on the unit square's
        // edge: 45 degrees lands on (1, 1), the rectangle's corner.
        float t = 1 / std::max(std::fabs(cx), std::fabs(sy));
        return Vec2{center.x + cx * t * hw, center.y + sy * t * hh};
    };
    auto toUv = [&](Vec2 p) {
        // A rectangle without width or height maps to the start of the texture range instead of
        // dividing by zero.
        return Vec2{uv.x + (pos.width > 0 ? (p.x - pos.x) / pos.width : 0) * uv.width,
                    uv.y + (pos.height > 0 ? (p.y - pos.y) / pos.height : 0) * uv.height};
    };
    const Mat4& w = frame.world;
    for (size_t i = 0; i + 1 < angles.size(); ++i) {
        Vec2 a = edge(angles[i]), b = edge(angles[i + 1]);
        out.push_back({w.MultiplyPoint3x4({center.x, center.y, 0}), toUv(center), c});
        out.push_back({w.MultiplyPoint3x4({a.x, a.y, 0}), toUv(a), c});
        out.push_back({w.MultiplyPoint3x4({b.x, b.y, 0}), toUv(b), c});
    }
}

void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!sprite_ || !rt) return;
    // Sprites at the usual 100 pixels a unit map one pixel to one canvas unit.
    float k = 100.0f / sprite_->pixelsPerUnit();
    // With the anchors together, sizeDelta is the size itself rather than an addition to the
    // parent's span.
    rt->anchorMax = rt->anchorMin;
    rt->sizeDelta = {sprite_->rect().width * k, sprite_->rect().height * k};
}

void Image::Deserialize(const Fields& f) {
    Graphic::Deserialize(f);
    std::string path = f.AssetPath("sprite");
    if (!path.empty()) {
        AssetGroup& g = f.group() ? *f.group() : Resources::Group();
        sprite_ = g.Load<Sprite>(path);
    }
    f.Get("imageType", type);  // "type" names the component itself
    f.Get("fillMethod", fillMethod);
    float fa = fillAmount_;
    // Goes through the setter so that a stored value is clamped to 0..1, as PopulateFilled
    // expects.
    if (f.Get("fillAmount", fa)) set_fillAmount(fa);
    f.Get("fillOrigin", fillOrigin);
    f.Get("fillClockwise", fillClockwise);
    f.Get("preserveAspect", preserveAspect);
    f.Get("fillCenter", fillCenter);
}

void RawImage::Populate(std::vector<Vertex>& out, const UIRect& frame, Color color) {
    AddUIQuad(out, frame.world, frame.rect, uvRect, Color32::From(color));
}

void RawImage::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!texture || !rt) return;
    rt->anchorMax = rt->anchorMin;
    // Only the shown part counts: a texture 512 wide with a uvRect width of 0.5 becomes 256 wide.
    rt->sizeDelta = {texture->width() * uvRect.width, texture->height() * uvRect.height};
}

void RawImage::Deserialize(const Fields& f) {
    Graphic::Deserialize(f);
    std::string path = f.AssetPath("texture");
    if (!path.empty()) {
        AssetGroup& g = f.group() ? *f.group() : Resources::Group();
        texture = g.Load<Texture2D>(path);
    }
    std::vector<float> r;
    // A list that does not hold exactly four numbers is ignored and uvRect keeps its value.
    if (f.Get("uvRect", r) && r.size() == 4) uvRect = {r[0], r[1], r[2], r[3]};
}

}  // namespace platform
