#pragma once
// A picture in memory (RGBA, 8 bits a channel, rows from the bottom up as GL has them) and,
// once applied, on the GPU. Textures and render targets are assets so that asset groups
// can own the ones loaded from content. A texture read from a file keeps the file's bytes
// and decodes them the first time its pixels are needed, and a new transparent one (a
// render target's) makes its pixels then too: a run that never draws or reads a picture
// (headless) never pays for its pixels.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/assets/Asset.h"
#include "platform/core/Math.h"

namespace platform {

struct Color32 {
    uint8_t r = 0, g = 0, b = 0, a = 255;
    constexpr bool operator==(const Color32&) const = default;
    static Color32 From(Color c);
    Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
};

enum class FilterMode { Point = 0, Bilinear = 1 };
enum class TextureWrapMode { Repeat = 0, Clamp = 1 };

class Texture2D : public Asset {
public:
    Texture2D() = default;
    Texture2D(int width, int height, Color fill = Color::clear());
    ~Texture2D() override;

    int width() const { return width_; }
    int height() const { return height_; }
    FilterMode filterMode = FilterMode::Bilinear;
    TextureWrapMode wrapMode = TextureWrapMode::Clamp;

    // Resizes and clears the picture (transparent black).
    void Reinitialize(int width, int height);
    Color GetPixel(int x, int y) const;
    Color32 GetPixel32(int x, int y) const;
    void SetPixel(int x, int y, Color c);
    void SetPixel32(int x, int y, Color32 c);
    // u, v in 0..1, interpolated between the four nearest pixels.
    Color GetPixelBilinear(float u, float v) const;
    // Whole picture, row by row from the bottom.
    std::vector<Color> GetPixels() const;
    void SetPixels(const std::vector<Color>& pixels);
    const std::vector<Color32>& GetPixels32() const { return Pixels(); }
    void SetPixels32(std::vector<Color32> pixels);
    // Sends the changes to the GPU on the next draw: the whole picture, or only the pixels
    // of a rectangle (several before the next draw join into the rectangle around them).
    void Apply() { Apply(0, 0, width_, height_); }
    void Apply(int x, int y, int width, int height);
    uint64_t revision() const { return revision_; }
    // The pixels changed since the renderer last sent the picture (empty when none).
    struct Region {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // x1, y1 past the last pixel
        bool empty() const { return x1 <= x0 || y1 <= y0; }
    };
    const Region& changedRegion() const { return changed_; }
    void MarkSent() { changed_ = {}; }
    const uint8_t* data() const { return reinterpret_cast<const uint8_t*>(Pixels().data()); }

    // Decodes PNG or JPEG bytes into this texture (replacing size and pixels); false and
    // the texture unchanged when the bytes are no picture.
    bool LoadImage(const std::vector<uint8_t>& bytes);
    std::vector<uint8_t> EncodeToPNG() const;
    std::vector<uint8_t> EncodeToJPG(int quality = 75) const;
    // Bilinear rescale of the picture to the new size.
    void Resize(int width, int height);
    bool WritePNG(const std::string& file) const;
    // Reads a PNG or JPEG file (its pixels are decoded on first use); nullptr and a logged
    // error when it is no picture.
    static std::unique_ptr<Texture2D> FromFile(const std::string& file);

    // What the render thread was last handed of the picture (GpuResources, main thread).
    uint32_t gpuContext = 0;
    uint64_t gpuRevision = 0;
    int gpuWidth = 0, gpuHeight = 0;

private:
    // The pixels, decoded from the file's bytes first when they are still waiting.
    std::vector<Color32>& Pixels() const {
        if (blank_ || !encoded_.empty()) Decode();
        return pixels_;
    }
    void Decode() const;

    int width_ = 0, height_ = 0;
    mutable std::vector<Color32> pixels_;
    mutable std::vector<uint8_t> encoded_;  // a file's bytes not decoded yet
    mutable bool blank_ = false;            // transparent, its pixels not made yet
    std::string file_;                      // where they came from, for the error
    uint64_t revision_ = 1;
    Region changed_;
};

// A texture a camera draws into (the hall's turntable preview shown by a RawImage).
class RenderTexture : public Texture2D {
public:
    RenderTexture(int width, int height) : Texture2D(width, height) {}
};

}  // namespace platform
