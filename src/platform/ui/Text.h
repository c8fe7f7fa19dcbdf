#pragma once
// A label: UTF-8 text in the default font, wrapped in its rectangle, aligned by anchor.
// An Outline on the same object draws it ringed in another colour.
#include <string>

#include "platform/render/Font.h"
#include "platform/ui/Graphic.h"

namespace platform {

enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };

class Text : public Graphic {
public:
    Text() { color_ = {0.196f, 0.196f, 0.196f, 1}; }
    const std::string& text() const { return text_; }
    void set_text(const std::string& t) { text_ = t; }
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    float lineSpacing = 1;

    // Size the text needs unwrapped, in canvas units.
    float preferredWidth() const;
    float preferredHeight() const;

    // Rasterises, for every text shown on a screen canvas, its own characters and `extra`
    // at the size it is drawn at now: a screen about to play (a match at its start) then
    // changes its numbers and names without rasterising mid-frame.
    static void PrewarmGlyphs(const std::string& extra);

    Texture2D* mainTexture() const override;
    void Populate(std::vector<Vertex>& out, const UIRect& frame, Color color) override;
    void Deserialize(const Fields& f) override;

private:
    std::string text_;
};

class Outline : public Component {
public:
    Color effectColor{0, 0, 0, 0.5f};
    Vec2 effectDistance{1, -1};
    void Deserialize(const Fields& f) override;
};

}  // namespace platform
