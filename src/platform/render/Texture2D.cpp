/*
 * Holds a picture's pixels on the CPU and tracks which of them the GPU still needs. Pixels may be
 * pending, either as a file's encoded bytes or as a blank flag, and the first call to Pixels() has
 * Decode make them; code that touches pixels_ directly must therefore call Pixels() first or
 * replace the pending state itself. The pixel setters only change memory, and Apply then raises
 * the revision and widens the changed region. Rows are kept bottom first, so reading and writing
 * picture files flips them.
 */
#include "platform/render/Texture2D.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/core/Log.h"
#include "platform/render/GpuResources.h"

namespace platform {
namespace {
// Clamps, then rounds to the nearest step by adding a half before the cast truncates: 0.5 becomes
// 127.5 + 0.5 = 128, and 1.7 becomes 255.
uint8_t ToByte(float v) {
    return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}
// PNG or JPEG bytes as pixels, the bottom row first.
bool DecodePicture(const std::vector<uint8_t>& bytes, int& w, int& h, std::vector<Color32>& out) {
    int n = 0;
    // The final 4 asks for RGBA whatever the file holds, which is what lets whole rows be copied
    // into Color32 below; n receives the file's own channel count and is not used.
    stbi_uc* img =
        stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &n, 4);
    if (!img) return false;
    out.resize(static_cast<size_t>(w) * h);
    // Files are stored top row first.
    for (int y = 0; y < h; ++y)
        std::memcpy(&out[static_cast<size_t>(h - 1 - y) * w], img + static_cast<size_t>(y) * w * 4,
                    static_cast<size_t>(w) * 4);
    stbi_image_free(img);
    return true;
}
// Callback for the stb writers, which may deliver the output in several pieces; ctx is the vector
// that collects them in order.
void AppendBytes(void* ctx, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(ctx);
    auto* p = static_cast<const uint8_t*>(data);
    out->insert(out->end(), p, p + size);
}
}  // namespace

Color32 Color32::From(Color c) {
    return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}

Texture2D::Texture2D(int width, int height, Color fill) {
    // A clear fill only records the size and leaves the allocation to Decode. Any other fill needs
    // real pixels at once.
    if (fill == Color::clear()) {
        width_ = std::max(0, width);
        height_ = std::max(0, height);
        blank_ = true;
        return;
    }
    Reinitialize(width, height);
    std::fill(pixels_.begin(), pixels_.end(), Color32::From(fill));
}

Texture2D::~Texture2D() {
    GpuResources::Release(*this);
}

// Dropping the encoded bytes and the blank flag matters: if either stayed, the next Pixels() call
// would decode over whatever is written after this.
void Texture2D::Reinitialize(int width, int height) {
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    encoded_.clear();
    blank_ = false;
    pixels_.assign(static_cast<size_t>(width_) * height_, Color32{0, 0, 0, 0});
    Apply();
}

void Texture2D::Apply(int x, int y, int width, int height) {
    ++revision_;
    // Clips the rectangle to the picture: x = -2 with width 5 becomes columns 0 to 2 (x0 = 0, x1 =
    // 3). The revision has already gone up, even if nothing is left.
    Region r{std::max(x, 0), std::max(y, 0), std::min(x + width, width_),
             std::min(y + height, height_)};
    if (r.empty()) return;
    if (changed_.empty()) {
        changed_ = r;
        return;
    }
    changed_ = {std::min(changed_.x0, r.x0), std::min(changed_.y0, r.y0),
                std::max(changed_.x1, r.x1), std::max(changed_.y1, r.y1)};
}

Color32 Texture2D::GetPixel32(int x, int y) const {
    if (width_ == 0 || height_ == 0) return {};
    // Coordinates outside the picture read the nearest edge pixel, whatever wrapMode says.
    // GetPixelBilinear relies on this for neighbours beyond the border.
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    return Pixels()[static_cast<size_t>(y) * width_ + x];
}

Color Texture2D::GetPixel(int x, int y) const {
    return GetPixel32(x, y).ToColor();
}

void Texture2D::SetPixel32(int x, int y, Color32 c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    Pixels()[static_cast<size_t>(y) * width_ + x] = c;
}

void Texture2D::SetPixel(int x, int y, Color c) {
    SetPixel32(x, y, Color32::From(c));
}

Color Texture2D::GetPixelBilinear(float u, float v) const {
    if (width_ == 0 || height_ == 0) return Color::clear();
    // Pixel centres lie at half positions, hence the -0.5. With width 4, u = 0.5 gives fx = 1.5,
    // an even mix of pixels 1 and 2; u = 0 gives -0.5, where both neighbours clamp to pixel 0.
    // Floor is needed because a cast would round -0.5 up to 0.
    float fx = u * width_ - 0.5f, fy = v * height_ - 0.5f;
    int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    float tx = fx - x0, ty = fy - y0;
    Color a = Color::Lerp(GetPixel(x0, y0), GetPixel(x0 + 1, y0), tx);
    Color b = Color::Lerp(GetPixel(x0, y0 + 1), GetPixel(x0 + 1, y0 + 1), tx);
    return Color::Lerp(a, b, ty);
}

std::vector<Color> Texture2D::GetPixels() const {
    std::vector<Color> out;
    // Calling Pixels() here also decodes pending pixels, so the loop can read pixels_ directly.
    out.reserve(Pixels().size());
    for (auto& p : pixels_)
        out.push_back(p.ToColor());
    return out;
}

// Copies as many pixels as both sides have; extra input is ignored and a short input leaves the
// rest as it was.
void Texture2D::SetPixels(const std::vector<Color>& pixels) {
    size_t n = std::min(pixels.size(), Pixels().size());
    for (size_t i = 0; i < n; ++i)
        pixels_[i] = Color32::From(pixels[i]);
}

void Texture2D::SetPixels32(std::vector<Color32> pixels) {
    // The size check also settles any pending decode, which would otherwise overwrite the new
    // pixels on the next read.
    if (pixels.size() != Pixels().size()) {
        Log::Error("SetPixels32: the pixel count does not match the texture size");
        return;
    }
    pixels_ = std::move(pixels);
}

bool Texture2D::LoadImage(const std::vector<uint8_t>& bytes) {
    int w = 0, h = 0;
    std::vector<Color32> pixels;
    // Decoding into a local vector keeps the present picture intact on failure. Once it succeeds,
    // the older pending bytes and blank flag must go, or Pixels() would bring the old picture
    // back.
    if (!DecodePicture(bytes, w, h, pixels)) return false;
    width_ = w;
    height_ = h;
    encoded_.clear();
    blank_ = false;
    pixels_ = std::move(pixels);
    ++revision_;
    return true;
}

void Texture2D::Decode() const {
    if (blank_) {
        blank_ = false;
        pixels_.assign(static_cast<size_t>(width_) * height_, Color32{0, 0, 0, 0});
        return;
    }
    // Emptied before decoding, so a broken picture is tried and logged once instead of on each
    // access.
    auto bytes = std::move(encoded_);
    encoded_.clear();
    int w = 0, h = 0;
    // The header was read with the file; a picture broken further in shows as transparent
    // pixels of its size.
    if (!DecodePicture(bytes, w, h, pixels_) || w != width_ || h != height_) {
        Log::Error("cannot decode the picture " + file_);
        pixels_.assign(static_cast<size_t>(width_) * height_, Color32{0, 0, 0, 0});
    }
}

std::vector<uint8_t> Texture2D::EncodeToPNG() const {
    std::vector<uint8_t> out;
    if (width_ == 0 || height_ == 0) return out;
    // Starts at the top row, which is last in memory, and steps back with a negative stride. A 2
    // by 3 picture starts at byte 16 and moves by -8, giving the rows at 16, 8 and 0.
    const uint8_t* last = data() + static_cast<size_t>(height_ - 1) * width_ * 4;
    stbi_write_png_to_func(AppendBytes, &out, width_, height_, 4, last, -width_ * 4);
    return out;
}

std::vector<uint8_t> Texture2D::EncodeToJPG(int quality) const {
    std::vector<uint8_t> out;
    if (width_ == 0 || height_ == 0) return out;
    std::vector<uint8_t> rgb(static_cast<size_t>(width_) * height_ * 3);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            // Output row 0 takes the highest source row, and alpha is dropped because the output
            // has three channels.
            const Color32& p = Pixels()[static_cast<size_t>(height_ - 1 - y) * width_ + x];
            uint8_t* d = &rgb[(static_cast<size_t>(y) * width_ + x) * 3];
            d[0] = p.r;
            d[1] = p.g;
            d[2] = p.b;
        }
    stbi_write_jpg_to_func(AppendBytes, &out, width_, height_, 3, rgb.data(),
                           std::clamp(quality, 1, 100));
    return out;
}

void Texture2D::Resize(int width, int height) {
    width = std::max(0, width);
    height = std::max(0, height);
    std::vector<Color32> out(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            out[static_cast<size_t>(y) * width + x] =
                Color32::From(GetPixelBilinear((x + 0.5f) / width, (y + 0.5f) / height));
    // The size changes only after the loop, since GetPixelBilinear samples with the old one. Going
    // from 4 to 2 columns, x = 0 samples u = 0.25, halfway between old pixels 0 and 1.
    width_ = width;
    height_ = height;
    pixels_ = std::move(out);
    Apply();
}

bool Texture2D::WritePNG(const std::string& file) const {
    auto bytes = EncodeToPNG();
    std::ofstream out(file, std::ios::binary);
    if (bytes.empty() || !out) {
        Log::Error("cannot write the picture " + file);
        return false;
    }
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

std::unique_ptr<Texture2D> Texture2D::FromFile(const std::string& file) {
    // Opened at its end so that tellg gives the file's length; a failed open leaves the buffer
    // empty and is caught below.
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    std::vector<uint8_t> bytes(in ? static_cast<size_t>(std::max<std::streamoff>(0, in.tellg()))
                                  : 0);
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    int w = 0, h = 0, n = 0;
    if (bytes.empty() || !in ||
        !stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &n) ||
        w <= 0 || h <= 0) {
        Log::Error("cannot read the picture " + file);
        return nullptr;
    }
    auto tex = std::make_unique<Texture2D>();
    tex->width_ = w;
    tex->height_ = h;
    tex->encoded_ = std::move(bytes);
    tex->file_ = file;
    return tex;
}

}  // namespace platform
