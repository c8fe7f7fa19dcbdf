#include "platform/ui/Text.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"

namespace platform {

PLATFORM_COMPONENT(Text);
PLATFORM_COMPONENT(Outline);

float Text::preferredWidth() const {
    Font* f = Font::Default();
    return f ? f->Measure(text_, static_cast<float>(fontSize)).x : 0;
}

float Text::preferredHeight() const {
    Font* f = Font::Default();
    return f ? f->Measure(text_, static_cast<float>(fontSize)).y : 0;
}

Texture2D* Text::mainTexture() const {
    Font* f = Font::Default();
    return f ? f->atlas() : nullptr;
}

void Text::Populate(std::vector<Vertex>& out, const UIRect& frame, Color color) {
    Font* font = Font::Default();
    if (!font || text_.empty()) return;
    // Rasterise at the size the glyphs take on screen.
    float ppu = Vec3{frame.world.at(0, 0), frame.world.at(1, 0), frame.world.at(2, 0)}.magnitude();
    auto layout = font->Layout(text_, static_cast<float>(fontSize), ppu, frame.rect, alignment,
                               horizontalOverflow == HorizontalWrapMode::Wrap, lineSpacing);
    auto emit = [&](Vec2 offset, Color c) {
        Color32 c32 = Color32::From(c);
        for (auto& q : layout.quads) {
            Rect p = q.position;
            p.x += offset.x;
            p.y += offset.y;
            AddUIQuad(out, frame.world, p, q.uv, c32);
        }
    };
    if (auto* o = GetComponent<Outline>(); o && o->enabled()) {
        Color oc = o->effectColor;
        oc.a *= color.a;
        Vec2 d = o->effectDistance;
        for (Vec2 off : {Vec2{d.x, d.y}, Vec2{d.x, -d.y}, Vec2{-d.x, d.y}, Vec2{-d.x, -d.y}})
            emit(off, oc);
    }
    emit({0, 0}, color);
}

void Text::Deserialize(const Fields& f) {
    Graphic::Deserialize(f);
    f.Get("text", text_);
    f.Get("fontSize", fontSize);
    f.Get("alignment", alignment);
    f.Get("horizontalOverflow", horizontalOverflow);
    f.Get("lineSpacing", lineSpacing);
}

void Outline::Deserialize(const Fields& f) {
    f.Get("effectColor", effectColor);
    f.Get("effectDistance", effectDistance);
}

}  // namespace platform
