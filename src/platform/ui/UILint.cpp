/*
 * Reports layout faults of the current UI as lines of text. Gather turns the collected elements
 * into items with screen boxes and drops those that are too faint, empty or off the screen. Check
 * tests each item for text size, screen edge and panel, then tests pairs for overlap. Index order
 * is taken as drawing order, so a higher index lies on top. Full-screen pictures split the items
 * into layers, and only items of one layer are compared for overlap.
 */
#include "platform/ui/UILint.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <unordered_map>

#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIScene.h"

namespace platform {

namespace {

constexpr float kSlack = 1.5f;  // pixels of rounding forgiven everywhere

struct Item {
    GameObject* object = nullptr;
    const Text* text = nullptr;  // nullptr: a picture
    Rect box;                    // on screen, clipped by masks
    float alpha = 1;
    float glyphPixels = 0;  // texts: the font size on screen
    bool scene = false;     // a raw image showing a camera's picture: mostly see-through
    // Goes up by one at each picture that fills the screen, so a dialog is not reported against
    // what its dimmer covers.
    int layer = 0;
    // Exempt from the screen-edge and overlap checks, but still tested for text size and for
    // leaving its panel.
    bool moving = false;
    std::string path;
};

// Reads v[0], so the list must not be empty; Gather skips elements without vertices first.
Rect Bounds(const std::vector<Vertex>& v) {
    float x0 = v[0].position.x, y0 = v[0].position.y, x1 = x0, y1 = y0;
    for (const Vertex& p : v) {
        x0 = std::min(x0, p.position.x);
        y0 = std::min(y0, p.position.y);
        x1 = std::max(x1, p.position.x);
        y1 = std::max(y1, p.position.y);
    }
    return Rect::MinMax(x0, y0, x1, y1);
}

bool Inside(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack &&
           inner.xMax() <= outer.xMax() + kSlack && inner.yMax() <= outer.yMax() + kSlack;
}

// The shared area must be more than kSlack both wide and high, so boxes that touch or share a thin
// strip do not count.
bool Meets(const Rect& a, const Rect& b) {
    Rect i = a.Intersect(b);
    return i.width > kSlack && i.height > kSlack;
}

bool IsAncestor(const GameObject* a, const GameObject* of) {
    // The first test keeps an object from counting as its own ancestor.
    return a != of && of->transform()->IsChildOf(a->transform());
}

// Ignores case in name only, so suffix must be given in lower case. The cast is needed because
// tolower is undefined for negative char values.
bool EndsWith(const std::string& name, const char* suffix) {
    size_t n = std::strlen(suffix);
    if (name.size() < n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(name[name.size() - n + i])) != suffix[i])
            return false;
    return true;
}

// Goes by the name alone: "ShopPanel" and "InfoBox" both count. Check also requires a picture on
// the object before it treats it as a panel.
bool IsPanel(const GameObject* g) {
    return EndsWith(g->name(), "panel") || EndsWith(g->name(), "box");
}

std::string Quote(const Item& it) {
    std::string s = "'" + it.path + "'";
    // The first 40 bytes are enough to recognise a text and keep the line short.
    if (it.text) s += " (\"" + it.text->text().substr(0, 40) + "\")";
    return s;
}

// Rounds to whole pixels for reading only; 19.6 under a limit of 20 prints as 20 px for both.
std::string Px(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f px", v);
    return buf;
}

std::vector<Item> Gather(const UILint::Options& options) {
    std::vector<UIElement> elements;
    UIScene::Collect(elements);
    const Rect screen{0, 0, static_cast<float>(Screen::width()),
                      static_cast<float>(Screen::height())};
    std::vector<Item> items;
    int layer = 0;
    std::vector<Vertex> vertices;
    for (const UIElement& e : elements) {
        Item it;
        it.object = e.graphic->gameObject();
        it.text = dynamic_cast<const Text*>(e.graphic);
        if (auto* raw = dynamic_cast<const RawImage*>(e.graphic))
            it.scene = dynamic_cast<const RenderTexture*>(raw->texture.get()) != nullptr;
        it.alpha = e.color.a;
        if (it.alpha < 0.05f) continue;
        vertices.clear();
        // The box comes from the vertices really drawn, so a text is judged by its glyphs and
        // outline, not by the rectangle it was given.
        e.graphic->Populate(vertices, e.frame, e.color);
        if (vertices.empty()) continue;
        if (it.text) {
            const Mat4& w = e.frame.world;
            // The same pixels-per-unit measure Text::Populate uses, so glyphPixels is the font
            // size as seen on screen.
            float ppu = Vec3{w.at(0, 0), w.at(1, 0), w.at(2, 0)}.magnitude();
            it.glyphPixels = static_cast<float>(it.text->fontSize) * ppu;
        }
        it.box = Bounds(vertices);
        // What a mask cuts away cannot overlap anything or leave the screen; an item clipped to
        // nothing is dropped next.
        if (e.clip) it.box = it.box.Intersect(e.clipRect);
        if (it.box.width <= 0 || it.box.height <= 0 || !it.box.Overlaps(screen)) continue;
        bool dims = !it.text && it.alpha >= 0.33f && it.box.x <= 1 && it.box.y <= 1 &&
                    it.box.xMax() >= screen.width - 1 && it.box.yMax() >= screen.height - 1;
        // Raised before it is stored, so the full-screen picture belongs to the layer it starts:
        // with four items, then a dimmer, then a dialog, the four are layer 0 and the rest layer
        // 1.
        if (dims) ++layer;
        it.layer = layer;
        it.path = it.object->path();
        // Matches part of the path, so one entry can cover many objects; an empty entry would
        // match all of them.
        for (const auto& m : options.movingItems)
            if (it.path.find(m) != std::string::npos) it.moving = true;
        items.push_back(std::move(it));
    }
    return items;
}

}  // namespace

// Findings about single items come first, then those about pairs. An empty list means no check
// failed. Items hold plain pointers to scene objects, so the scene must not change during the
// call.
std::vector<std::string> UILint::Check(const Options& options) {
    std::vector<std::string> findings;
    const std::vector<Item> items = Gather(options);
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    const Rect screen{0, 0, w, h};
    std::unordered_map<const GameObject*, size_t> picture;  // first picture on each object
    // emplace keeps the first entry for a key, so later pictures on the same object do not replace
    // it.
    for (size_t i = 0; i < items.size(); ++i)
        if (!items[i].text) picture.emplace(items[i].object, i);
    // The picture each text is drawn on (a pill, a badge, a button, a ribbon): its own
    // object's or the nearest ancestor's that holds it whole. It hides what lies under it.
    std::vector<size_t> backing(items.size(), items.size());
    // An entry left at items.size() means no backing. Pictures that do not hold the whole text are
    // passed over and the climb goes on.
    for (size_t i = 0; i < items.size(); ++i)
        for (Transform* t = items[i].text ? items[i].object->transform() : nullptr; t;
             t = t->parent()) {
            auto p = picture.find(t->gameObject());
            if (p != picture.end() && Inside(items[i].box, items[p->second].box)) {
                backing[i] = p->second;
                break;
            }
        }

    for (size_t i = 0; i < items.size(); ++i) {
        const Item& it = items[i];
        // The limit scales with screen height: a share of 0.02 at 1080 pixels asks for 21.6. The
        // 0.01 absorbs float rounding for text exactly at the limit.
        if (it.text && it.glyphPixels < options.minTextShare * h - 0.01f)
            findings.push_back("small text: " + Quote(it) + " is " + Px(it.glyphPixels) +
                               ", under " + Px(options.minTextShare * h));
        // Backdrops (sky, dimmers, full-width bars) may run past the edges they span.
        bool spans = !it.text && ((it.box.x <= 0 && it.box.xMax() >= w) ||
                                  (it.box.y <= 0 && it.box.yMax() >= h));
        if (!spans && !it.moving && !Inside(it.box, screen))
            findings.push_back("off screen: " + Quote(it) + " is cut by the screen's edge");
        // Climbs to the nearest ancestor that is a panel with a picture and stops there, so outer
        // panels are not consulted.
        for (Transform* t = it.object->transform()->parent(); t; t = t->parent()) {
            const GameObject* g = t->gameObject();
            auto p = picture.find(g);
            if (!IsPanel(g) || p == picture.end()) continue;
            const Rect& panel = items[p->second].box;
            // Small pictures (a close button, a badge, a ribbon) may straddle the rim.
            bool small =
                it.box.width <= panel.width * 0.8f && it.box.height <= panel.height * 0.25f;
            // A text on a badge that belongs to the panel may leave the panel along with its
            // badge; the badge is judged as an item of its own.
            bool onBacking = it.text && backing[i] != items.size() && backing[i] != p->second &&
                             IsAncestor(g, items[backing[i]].object);
            // Texts and large pictures must lie wholly inside, small pictures need only their
            // centre inside. In a 400 x 300 panel, small means up to 320 wide and 75 high.
            bool out = onBacking           ? false
                       : it.text || !small ? !Inside(it.box, panel)
                                           : !panel.Contains(it.box.center());
            if (out)
                findings.push_back("outside its panel: " + Quote(it) + " leaves '" +
                                   items[p->second].path + "'");
            break;
        }
    }

    // A text wholly under an opaque picture is not seen at all (a name tag passing behind a
    // panel, a label under the card that replaces it): it overlaps nothing.
    std::vector<bool> hidden(items.size(), false);
    // Looks only at later items, which are drawn on top. The search stops at the first cover
    // found, since the next assignment would overwrite the result.
    for (size_t i = 0; i < items.size(); ++i)
        for (size_t j = i + 1; items[i].text && j < items.size() && !hidden[i]; ++j)
            hidden[i] = !items[j].text && items[j].layer == items[i].layer &&
                        items[j].alpha >= 0.9f && Inside(items[i].box, items[j].box);

    for (size_t i = 0; i < items.size(); ++i) {
        const Item& a = items[i];
        if (a.moving || hidden[i]) continue;
        // Runs over both orders of a pair, because a and b play different parts: a is the text
        // being judged, b what disturbs it.
        for (size_t j = 0; j < items.size(); ++j) {
            const Item& b = items[j];
            if (i == j || b.moving || a.layer != b.layer || !Meets(a.box, b.box)) continue;
            if (a.text && b.text) {
                // Each pair of texts comes up twice, so only one order reports it.
                if (i < j)
                    findings.push_back("overlap: text " + Quote(a) + " and text " + Quote(b));
                continue;
            }
            // Two pictures may overlap freely. A picture on an ancestor is what the text is meant
            // to sit on, so it is passed over too.
            if (!a.text || b.text || a.object->transform()->IsChildOf(b.object->transform()))
                continue;
            // b is a picture that is not the text's own backing.
            size_t under = backing[i];
            // A picture below the text matters only if its edge shows behind the letters. With the
            // picture at 5 and the text at 8, a backing at 6 hides that edge, while a backing at 3
            // lies beneath it and the overlap is reported.
            if (j < i && !b.scene && (under == items.size() || under < j) && !Inside(a.box, b.box))
                findings.push_back("overlap: text " + Quote(a) + " runs over the edge of " +
                                   Quote(b));
            // A picture partly over a text, or one the text shows through, is a fault.
            else if (j > i && b.alpha >= 0.3f)
                findings.push_back("overlap: " + Quote(b) + " covers text " + Quote(a));
        }
    }
    return findings;
}

}  // namespace platform
