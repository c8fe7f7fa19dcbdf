/*
 * Registers the loaders for sprites and textures, and builds sprites from a texture in memory or
 * from a picture in the content. Load finds the picture, wraps the whole of it through the second
 * Create, then lets an optional .sprite.json of the same path override the pivot, pixels per unit
 * and border.
 */
#include "platform/render/Sprite.h"

#include <nlohmann/json.hpp>

#include "platform/assets/AssetGroup.h"
#include "platform/assets/Content.h"
#include "platform/core/Fields.h"
#include "platform/core/Log.h"

namespace platform {
namespace {
// Both pictures and textures load from the same files.
[[maybe_unused]] const bool registered = [] {
    AssetLoaders::Register(typeid(Sprite), Sprite::Load);
    AssetLoaders::Register(typeid(Texture2D),
                           [](const std::string& path, AssetGroup&) -> std::unique_ptr<Asset> {
                               auto file = Content::Resolve(path, {".png", ".jpg", ".jpeg", ""});
                               if (!file) {
                                   Log::Error("no picture \"" + path + "\" in the content");
                                   return nullptr;
                               }
                               return Texture2D::FromFile(file->string());
                           });
    return true;
}();
}  // namespace

// The caller must keep the texture alive for as long as the sprite uses it. A ppu of zero or less
// becomes 100.
std::unique_ptr<Sprite> Sprite::Create(Texture2D* texture, Rect rect, Vec2 pivot, float ppu,
                                       Border border) {
    auto s = std::make_unique<Sprite>();
    // Not owned: the no-op deleter leaves the texture to its keeper.
    s->texture_ = std::shared_ptr<Texture2D>(texture, [](Texture2D*) {});
    s->rect_ = rect;
    s->pivot_ = pivot;
    s->pixelsPerUnit_ = ppu > 0 ? ppu : 100;
    s->border_ = border;
    return s;
}

std::unique_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, Vec2 pivot) {
    auto s = std::make_unique<Sprite>();
    if (texture)
        s->rect_ = {0, 0, static_cast<float>(texture->width()),
                    static_cast<float>(texture->height())};
    // Moved only now: the size above is read through this pointer, which the move empties.
    s->texture_ = std::move(texture);
    s->pivot_ = pivot;
    return s;
}

// Turns pixels into fractions of the texture: on one of 256 by 128, the rect (64, 32, 128, 64)
// becomes (0.25, 0.25, 0.5, 0.5). A missing or zero-sized texture gives the full range, which
// avoids dividing by zero.
Rect Sprite::uv() const {
    if (!texture_ || texture_->width() == 0 || texture_->height() == 0) return {0, 0, 1, 1};
    float w = static_cast<float>(texture_->width()), h = static_cast<float>(texture_->height());
    return {rect_.x / w, rect_.y / h, rect_.width / w, rect_.height / h};
}

std::unique_ptr<Asset> Sprite::Load(const std::string& path, AssetGroup&) {
    auto file = Content::Resolve(path, {".png", ".jpg", ".jpeg"});
    if (!file) {
        Log::Error("no sprite \"" + path + "\" in the content");
        return nullptr;
    }
    std::shared_ptr<Texture2D> tex = Texture2D::FromFile(file->string());
    if (!tex) return nullptr;
    auto sprite = Create(std::move(tex));
    if (auto meta = Content::Resolve(path, {".sprite.json"})) {
        if (auto j = Content::ReadJson(*meta)) {
            Fields f(*j, meta->string());
            f.Get("pivot", sprite->pivot_);
            f.Get("pixelsPerUnit", sprite->pixelsPerUnit_);
            std::vector<float> b;
            // The four numbers are left, bottom, right, top; a list of another length is ignored
            // and the border stays as it was.
            if (f.Get("border", b) && b.size() == 4) sprite->border_ = {b[0], b[1], b[2], b[3]};
        }
    }
    return sprite;
}

}  // namespace platform
