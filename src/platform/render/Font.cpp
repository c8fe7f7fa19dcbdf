#include "platform/render/Font.h"

#include <fontconfig/fontconfig.h>
#include <stb_truetype.h>

#include <cmath>
#include <fstream>
#include <iterator>

#include "platform/core/Log.h"

namespace platform {

struct Font::Info {
    stbtt_fontinfo font;
    int ascent = 0, descent = 0, lineGap = 0;
};

namespace {
constexpr int kAtlasSize = 1024;
// The file fontconfig picks for a family ("" when it has none): the system's font
// configuration decides, so an installed game needs no font path of its own.
std::string FontconfigFile(const char* family) {
    // A configuration of its own, destroyed after the one lookup: nothing of fontconfig
    // stays allocated.
    std::string file;
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return file;
    if (FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family))) {
        FcConfigSubstitute(config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
            FcChar8* path = nullptr;
            if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path)
                file = reinterpret_cast<const char*>(path);
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pattern);
    }
    FcConfigDestroy(config);
    return file;
}

int PixelSize(float size, float ppu) {
    return std::clamp(static_cast<int>(std::lround(size * ppu)), 4, 256);
}
}  // namespace

Font::~Font() = default;

Font* Font::Default() {
    static std::unique_ptr<Font> font = [] {
        if (const char* env = std::getenv("RONDAFEL_FONT"))
            if (auto font = FromFile(env)) return font;
        for (const char* family : {"DejaVu Sans", "sans-serif"})
            if (auto font = FromFile(FontconfigFile(family))) return font;
        Log::Error("no font file could be read: texts stay empty");
        return std::unique_ptr<Font>();
    }();
    return font.get();
}

std::unique_ptr<Font> Font::FromFile(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return nullptr;
    std::unique_ptr<Font> f(new Font());
    f->data_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    f->info_ = std::make_unique<Info>();
    if (f->data_.empty() || !stbtt_InitFont(&f->info_->font, f->data_.data(),
                                            stbtt_GetFontOffsetForIndex(f->data_.data(), 0)))
        return nullptr;
    stbtt_GetFontVMetrics(&f->info_->font, &f->info_->ascent, &f->info_->descent,
                          &f->info_->lineGap);
    f->atlas_ = std::make_unique<Texture2D>(kAtlasSize, kAtlasSize);
    f->atlas_->set_name("font atlas");
    return f;
}

void Font::ResetAtlas() {
    glyphs_.clear();
    atlas_->Reinitialize(kAtlasSize, kAtlasSize);
    shelfX_ = shelfY_ = shelfH_ = 0;
    ++generation_;
}

bool Font::Pack(int w, int h, int& x, int& y) {
    if (w > kAtlasSize || h > kAtlasSize) return false;
    if (shelfX_ + w > kAtlasSize) {
        shelfY_ += shelfH_;
        shelfX_ = 0;
        shelfH_ = 0;
    }
    if (shelfY_ + h > kAtlasSize) return false;
    x = shelfX_;
    y = shelfY_;
    shelfX_ += w;
    shelfH_ = std::max(shelfH_, h);
    return true;
}

const Font::Glyph& Font::GetGlyph(uint32_t cp, int px) {
    uint64_t key = (static_cast<uint64_t>(px) << 32) | cp;
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
    Glyph g;
    stbtt_fontinfo* fi = &info_->font;
    float scale = stbtt_ScaleForPixelHeight(fi, static_cast<float>(px));
    int adv = 0, lsb = 0;
    stbtt_GetCodepointHMetrics(fi, static_cast<int>(cp), &adv, &lsb);
    g.advance = adv * scale;
    int ix0, iy0, ix1, iy1;
    stbtt_GetCodepointBitmapBox(fi, static_cast<int>(cp), scale, scale, &ix0, &iy0, &ix1, &iy1);
    int w = ix1 - ix0, h = iy1 - iy0;
    if (w > 0 && h > 0) {
        int ax, ay;
        if (!Pack(w + 2, h + 2, ax, ay)) {
            // The atlas is full: start over; texts lay themselves out again next frame.
            ResetAtlas();
            if (!Pack(w + 2, h + 2, ax, ay)) return glyphs_[key] = g;
        }
        std::vector<uint8_t> bmp(static_cast<size_t>(w) * h);
        stbtt_MakeCodepointBitmap(fi, bmp.data(), w, h, w, scale, scale, static_cast<int>(cp));
        // The bitmap's first row is its top; the atlas keeps the bottom row first.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                atlas_->SetPixel32(ax + 1 + x, ay + 1 + (h - 1 - y),
                                   {255, 255, 255, bmp[static_cast<size_t>(y) * w + x]});
        atlas_->Apply(ax, ay, w + 2, h + 2);
        g.uv = {(ax + 1.0f) / kAtlasSize, (ay + 1.0f) / kAtlasSize,
                static_cast<float>(w) / kAtlasSize, static_cast<float>(h) / kAtlasSize};
        g.x0 = static_cast<float>(ix0);
        g.x1 = static_cast<float>(ix1);
        g.y0 = static_cast<float>(-iy1);
        g.y1 = static_cast<float>(-iy0);
        g.valid = true;
    }
    return glyphs_[key] = g;
}

std::vector<uint32_t> Font::DecodeUtf8(const std::string& s) {
    std::vector<uint32_t> out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        auto c = static_cast<unsigned char>(s[i]);
        int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        uint32_t cp = n == 1 ? c : c & (0x7F >> n);
        for (int k = 1; k < n; ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(cp);
        i += n;
    }
    return out;
}

void Font::Prewarm(const std::vector<uint32_t>& codepoints, float size, float ppu) {
    if (size <= 0 || ppu <= 0) return;
    int px = PixelSize(size, ppu);
    for (uint32_t cp : codepoints) {
        if (shelfY_ + shelfH_ > kAtlasSize / 2) return;
        GetGlyph(cp, px);
    }
}

Vec2 Font::Measure(const std::string& utf8, float size) {
    auto r = Layout(utf8, size, 1, {0, 0, 1e9f, 1e9f}, TextAnchor::UpperLeft, false);
    return {r.width, r.height};
}

TextLayoutResult Font::Layout(const std::string& utf8, float size, float ppu, const Rect& box,
                              TextAnchor anchor, bool wrap, float lineSpacing) {
    TextLayoutResult out;
    if (utf8.empty() || size <= 0 || ppu <= 0) return out;
    int px = PixelSize(size, ppu);
    float scale = stbtt_ScaleForPixelHeight(&info_->font, static_cast<float>(px));
    float unit = size / px;  // layout units per rasterised pixel
    float ascent = info_->ascent * scale * unit;
    float lineHeight =
        (info_->ascent - info_->descent + info_->lineGap) * scale * unit * lineSpacing;

    // Break into lines: at '\n', and when wrapping at the last space that still fits.
    std::vector<uint32_t> cps = DecodeUtf8(utf8);
    struct Line {
        size_t begin, end;
        float width;
    };
    std::vector<Line> lines;
    size_t begin = 0, lastSpace = std::string::npos;
    float width = 0, widthAtSpace = 0;
    for (size_t i = 0; i <= cps.size(); ++i) {
        if (i == cps.size() || cps[i] == '\n') {
            lines.push_back({begin, i, width});
            begin = i + 1;
            width = 0;
            lastSpace = std::string::npos;
            continue;
        }
        float adv = GetGlyph(cps[i], px).advance * unit;
        if (cps[i] == ' ') {
            lastSpace = i;
            widthAtSpace = width;
        }
        if (wrap && width + adv > box.width + 1e-3f && i > begin) {
            if (lastSpace != std::string::npos && lastSpace > begin) {
                lines.push_back({begin, lastSpace, widthAtSpace});
                begin = lastSpace + 1;
                width = 0;
                for (size_t k = begin; k < i; ++k)
                    width += GetGlyph(cps[k], px).advance * unit;
            } else {
                lines.push_back({begin, i, width});
                begin = i;
                width = 0;
            }
            lastSpace = std::string::npos;
        }
        width += adv;
    }
    out.lines = static_cast<int>(lines.size());
    out.height = lineHeight * lines.size();
    int col = static_cast<int>(anchor) % 3, row = static_cast<int>(anchor) / 3;
    float top = row == 0   ? box.yMax()
                : row == 1 ? box.center().y + out.height / 2
                           : box.y + out.height;
    for (size_t l = 0; l < lines.size(); ++l) {
        const Line& ln = lines[l];
        out.width = std::max(out.width, ln.width);
        float x = col == 0   ? box.x
                  : col == 1 ? box.center().x - ln.width / 2
                             : box.xMax() - ln.width;
        float baseline = top - ascent - lineHeight * l;
        for (size_t i = ln.begin; i < ln.end; ++i) {
            const Glyph& g = GetGlyph(cps[i], px);
            if (g.valid)
                out.quads.push_back({{x + g.x0 * unit, baseline + g.y0 * unit, (g.x1 - g.x0) * unit,
                                      (g.y1 - g.y0) * unit},
                                     g.uv});
            x += g.advance * unit;
            if (i + 1 < ln.end)
                x += stbtt_GetCodepointKernAdvance(&info_->font, static_cast<int>(cps[i]),
                                                   static_cast<int>(cps[i + 1])) *
                     scale * unit;
        }
    }
    return out;
}

}  // namespace platform
