/*
 * Basic geometry for canvas graphics: a local rectangle is carried through a world matrix and
 * added as one coloured quad, which is also what a graphic draws unless it overrides Populate.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/RectTransform.h"
#include "platform/ui/Canvas.h"

namespace platform {

Color Multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

void AddUIQuad(std::vector<Vertex>& out, const Mat4& w, const Rect& pos, const Rect& uv,
               Color32 c) {
    // Corners run from the lower left through the lower right, with y up. The texture corners
    // below follow the same order; changing only one would twist the picture.
    Vec3 p[4] = {w.MultiplyPoint3x4({pos.x, pos.y, 0}), w.MultiplyPoint3x4({pos.xMax(), pos.y, 0}),
                 w.MultiplyPoint3x4({pos.xMax(), pos.yMax(), 0}),
                 w.MultiplyPoint3x4({pos.x, pos.yMax(), 0})};
    Vec2 t[4] = {uv.min(), {uv.xMax(), uv.y}, uv.max(), {uv.x, uv.yMax()}};
    AddQuad(out, p, t, c);
}

RectTransform* Graphic::rectTransform() const {
    return TypeCast<RectTransform>(transform());
}

Canvas* Graphic::canvas() const {
    return gameObject()->GetComponentInParent<Canvas>(true);
}

void Graphic::Populate(std::vector<Vertex>& out, const UIRect& frame, Color color) {
    AddUIQuad(out, frame.world, frame.rect, {0, 0, 1, 1}, Color32::From(color));
}

void Graphic::Deserialize(const Fields& f) {
    f.Get("color", color_);
    f.Get("raycastTarget", raycastTarget);
}

}  // namespace platform
