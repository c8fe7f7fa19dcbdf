#pragma once
// A TrueType font (DejaVu Sans by default) rasterised glyph by glyph into one atlas
// texture at the pixel sizes asked for, and the layout of text lines from it.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/Rect.h"
#include "platform/render/Texture2D.h"

namespace platform {

// Where text sits in its box: rows upper/middle/lower, columns left/center/right.
enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

struct GlyphQuad {
    Rect position;  // in layout units, y up
    Rect uv;
};

struct TextLayoutResult {
    std::vector<GlyphQuad> quads;
    float width = 0, height = 0;  // of the laid-out lines
    int lines = 0;
};

class Font {
public:
    // The default font; nullptr (logged once) when no font file can be read.
    static Font* Default();
    static std::unique_ptr<Font> FromFile(const std::string& file);
    ~Font();

    Texture2D* atlas() const { return atlas_.get(); }
    // Bumped when the atlas was cleared to make room: layouts made before are stale.
    uint64_t generation() const { return generation_; }

    // Lays `utf8` out in `box` (layout units, y up): `size` is the font size in units and
    // `pixelsPerUnit` the screen pixels one unit covers (glyphs are rasterised at that size).
    TextLayoutResult Layout(const std::string& utf8, float size, float pixelsPerUnit,
                            const Rect& box, TextAnchor anchor, bool wrap, float lineSpacing = 1);
    // Rasterises the characters at the pixel size Layout would use, while the atlas is under
    // half full (it is never cleared for them): texts laid out later at that size find them
    // ready.
    void Prewarm(const std::vector<uint32_t>& codepoints, float size, float pixelsPerUnit);
    // Width and height the text needs without wrapping.
    Vec2 Measure(const std::string& utf8, float size);

    static std::vector<uint32_t> DecodeUtf8(const std::string& s);

private:
    struct Glyph {
        Rect uv;
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // pixels from the pen, y up
        float advance = 0;
        bool valid = false;
    };
    Font() = default;
    const Glyph& GetGlyph(uint32_t codepoint, int pixelSize);
    bool Pack(int w, int h, int& x, int& y);
    void ResetAtlas();

    std::vector<uint8_t> data_;
    struct Info;
    std::unique_ptr<Info> info_;
    std::unique_ptr<Texture2D> atlas_;
    std::unordered_map<uint64_t, Glyph> glyphs_;
    int shelfX_ = 0, shelfY_ = 0, shelfH_ = 0;
    uint64_t generation_ = 1;
};

}  // namespace platform
