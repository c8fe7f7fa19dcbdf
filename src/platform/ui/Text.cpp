/*
 * Turns a label's string into glyph quads on the default font's atlas, and measures and prewarms
 * such strings. Populate lays the text out once, then emits the same quads for each outline copy
 * and for the face. Font size is in canvas units; ppu carries the screen pixels per unit, so
 * glyphs are rasterised for the size they are seen at. Without a default font the sizes are 0, the
 * texture is null and nothing is emitted.
 */
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/render/RenderThread.h"
#include "platform/ui/Canvas.h"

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

void Text::PrewarmGlyphs(const std::string& extra) {
    Font* font = Font::Default();
    // Without a renderer no text is drawn.
    if (!font || !RenderThread::running()) return;
    std::vector<uint32_t> more = Font::DecodeUtf8(extra);
    // Sorted and stripped of repeats once here, because the list is appended to the characters of
    // each text below.
    std::sort(more.begin(), more.end());
    more.erase(std::unique(more.begin(), more.end()), more.end());
    for (Text* t : GameObject::FindObjectsOfType<Text>()) {
        Canvas* canvas = t->gameObject()->GetComponentInParent<Canvas>();
        if (!canvas || canvas->rootCanvas()->renderMode == RenderMode::WorldSpace) continue;
        // The screen pixels a unit covers: the canvas's scale and the scales on the way.
        float ppu = canvas->rootCanvas()->scaleFactor();
        // Multiplies the scales from the text up to, but not including, the root canvas, whose
        // scale is already in ppu. A scale factor of 2 with one parent at 0.5 gives 1. With
        // uniform scales this matches the value Populate reads from its matrix.
        for (Transform* tr = t->transform(); tr && tr != canvas->rootCanvas()->transform();
             tr = tr->parent())
            ppu *= std::fabs(tr->localScale().x);
        std::vector<uint32_t> chars = Font::DecodeUtf8(t->text_);
        chars.insert(chars.end(), more.begin(), more.end());
        font->Prewarm(chars, static_cast<float>(t->fontSize), ppu);
    }
}

void Text::Populate(std::vector<Vertex>& out, const UIRect& frame, Color color) {
    Font* font = Font::Default();
    if (!font || text_.empty()) return;
    // Rasterise at the size the glyphs take on screen.
    float ppu = Vec3{frame.world.at(0, 0), frame.world.at(1, 0), frame.world.at(2, 0)}.magnitude();
    auto layout = font->Layout(text_, static_cast<float>(fontSize), ppu, frame.rect, alignment,
                               horizontalOverflow == HorizontalWrapMode::Wrap, lineSpacing);
    // Shifts the finished quads in local units, so the outline copies match the face without a
    // second layout.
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
        // The outline fades with the text: an effect alpha of 0.5 on a text at 0.5 gives 0.25.
        oc.a *= color.a;
        Vec2 d = o->effectDistance;
        // One copy towards each diagonal, so an outlined text has five times the quads of a plain
        // one.
        for (Vec2 off : {Vec2{d.x, d.y}, Vec2{d.x, -d.y}, Vec2{-d.x, d.y}, Vec2{-d.x, -d.y}})
            emit(off, oc);
    }
    // Emitted last so the face lies over the outline copies.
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
