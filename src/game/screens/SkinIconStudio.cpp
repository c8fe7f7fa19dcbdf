#include "game/screens/SkinIconStudio.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "game/arena/BallData.h"
#include "game/progression/ShopInfo.h"
#include "platform/assets/Asset.h"
#include "platform/assets/AssetGroup.h"
#include "platform/assets/Instantiate.h"
#include "platform/assets/Template.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Texture2D.h"
#include "platform/render/TrailRenderer.h"

namespace Korvo::Rondafel {

namespace {

// The studio stands far from everything else the scene may hold, on a layer of its own.
constexpr int kStudioLayer = 29;
const platform::Vec3 kStudio{0, -2000, 0};
constexpr float kFieldOfView = 30;
// Three-quarter front: the models face +z; the camera stands 25 degrees to their right
// and 15 degrees above, so they look towards the picture's right.
constexpr float kYaw = 25, kPitch = 15;
// The arena's light, so a skin looks in the shop as it looks in a match.
const char* kArenaTemplate = "Games/Rondafel/Prefabs/BallGameScene";

platform::Color TierColor(int tier) {
    switch (tier) {
        case 1:
            return {0.36f, 0.80f, 0.35f, 1};  // green
        case 2:
            return {0.25f, 0.58f, 0.98f, 1};  // blue
        case 3:
            return {0.66f, 0.42f, 0.95f, 1};  // purple
        default:
            return {1.0f, 0.76f, 0.18f, 1};  // gold
    }
}

// A light centre fading to the tier's colour at the corners.
std::unique_ptr<platform::Texture2D> Backdrop(int tier) {
    constexpr int n = 128;
    auto tex = std::make_unique<platform::Texture2D>(n, n);
    platform::Color edge = TierColor(tier);
    platform::Color centre = platform::Color::Lerp(edge, platform::Color::white(), 0.75f);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            float dx = (x + 0.5f) / n - 0.5f, dy = (y + 0.5f) / n - 0.45f;
            float k = std::clamp(std::sqrt(dx * dx + dy * dy) / 0.72f, 0.0f, 1.0f);
            tex->SetPixel(x, y, platform::Color::Lerp(centre, edge, k * k * (3 - 2 * k)));
        }
    tex->Apply();
    return tex;
}

// The world-space box around every mesh of the model.
bool ModelBounds(platform::GameObject* model, platform::Vec3& lo, platform::Vec3& hi) {
    bool any = false;
    for (auto* r : model->GetComponentsInChildren<platform::MeshRenderer>()) {
        platform::Mesh* mesh = r->activeMesh();
        if (!mesh || !r->enabled()) continue;
        platform::Mat4 m = r->transform()->localToWorldMatrix();
        platform::Vec3 mn = mesh->bounds().min(), mx = mesh->bounds().max();
        for (int i = 0; i < 8; ++i) {
            platform::Vec3 p =
                m.MultiplyPoint3x4({i & 1 ? mx.x : mn.x, i & 2 ? mx.y : mn.y, i & 4 ? mx.z : mn.z});
            lo = any ? platform::Vec3{std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)}
                     : p;
            hi = any ? platform::Vec3{std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)}
                     : p;
            any = true;
        }
    }
    return any;
}

}  // namespace

std::vector<SkinIconStudio::Entry> SkinIconStudio::Catalogue(const BallData& data) {
    std::vector<Entry> out;
    const std::pair<const std::vector<ShopInfoLevel>*, SkinSelectEnum> kinds[] = {
        {&data.PersonShopInfos, SkinSelectEnum::Person},
        {&data.CarShopInfos, SkinSelectEnum::Car},
        {&data.TailShopInfos, SkinSelectEnum::Tail}};
    for (const auto& [levels, kind] : kinds)
        for (size_t l = 0; l < levels->size(); ++l)
            for (const ShopInfo& skin : (*levels)[l].shopInfos)
                out.push_back({&skin, kind, static_cast<int>(l) + 1});
    return out;
}

SkinIconStudio::SkinIconStudio(platform::AssetGroup& assets, std::function<void()> frame)
    : assets_(assets), frame_(std::move(frame)) {
    for (int tier = 1; tier <= 4; ++tier)
        backdrops_.push_back(Backdrop(tier));
}

SkinIconStudio::~SkinIconStudio() = default;

platform::GameObject* SkinIconStudio::BuildModel(const Entry& entry, platform::GameObject* stage) {
    auto* tpl = assets_.Load<platform::Template>(entry.skin->obj);
    if (!tpl) {
        platform::Log::Error("skin icon: no model " + entry.skin->obj);
        return nullptr;
    }
    platform::GameObject* model = platform::Instantiate(*tpl, stage->transform(), &assets_);
    if (!model) return nullptr;
    platform::SetLayerInTree(model, kStudioLayer);
    // The rest pose as authored, still: no animation, no random sparks, no physics.
    for (auto* a : model->GetComponentsInChildren<platform::Animator>(true))
        a->set_enabled(false);
    for (auto* p : model->GetComponentsInChildren<platform::ParticleSystem>(true))
        p->set_enabled(false);
    for (auto* body : model->GetComponentsInChildren<platform::Rigidbody>(true))
        platform::Destroy(body);
    for (auto* collider : model->GetComponentsInChildren<platform::Collider>(true))
        platform::Destroy(collider);
    return model;
}

std::unique_ptr<platform::Texture2D> SkinIconStudio::Render(const Entry& entry) {
    platform::GameObject* stage = platform::GameObject::Create("SkinIconStudio");
    stage->transform()->set_position(kStudio);
    if (auto* arena = assets_.Load<platform::Template>(kArenaTemplate))
        for (const auto& node : arena->root.value("children", nlohmann::json::array()))
            if (node.value("name", "") == "Light")
                platform::InstantiateNode(node, arena->file, stage->transform(), &assets_);
    platform::GameObject* model = BuildModel(entry, stage);
    if (!model) {
        platform::Destroy(stage);
        frame_();
        return nullptr;
    }
    platform::Vec3 centre = kStudio, look{0, 0, 1};
    float radius = 0.6f;
    if (entry.kind == SkinSelectEnum::Tail) {
        // A trail only shows behind something that moves: its emitter sweeps a rising curve
        // across the picture from lower left to upper right (the camera looks back along -z,
        // so the screen's right is -x), in the time the ribbon lives. Frames are 1/60 s.
        float life = 1;
        for (auto* t : model->GetComponentsInChildren<platform::TrailRenderer>())
            life = std::min(life, t->time);
        const int steps = std::max(8, static_cast<int>(life * 60 * 0.85f));
        for (int i = 0; i <= steps; ++i) {
            float t = static_cast<float>(i) / steps;
            model->transform()->set_position(
                kStudio +
                platform::Vec3{0.9f - 1.8f * t, -0.35f + 0.7f * t + 0.2f * std::sin(t * 6.28f), 0});
            frame_();
        }
        radius = 0.9f;
    } else {
        platform::Vec3 lo, hi;
        if (ModelBounds(model, lo, hi)) {
            centre = (lo + hi) * 0.5f;
            radius = std::max((hi - lo).magnitude() * 0.5f, 0.05f);
        }
        float yaw = kYaw * platform::kDeg2Rad, pitch = kPitch * platform::kDeg2Rad;
        look = {std::sin(yaw) * std::cos(pitch), std::sin(pitch), std::cos(yaw) * std::cos(pitch)};
    }
    // Far enough that the model's sphere nearly fills the picture.
    float half = kFieldOfView * 0.5f * platform::kDeg2Rad;
    float distance = radius / std::sin(half) * 1.08f;
    platform::GameObject* cam = platform::GameObject::Create("SkinIconCamera", stage->transform());
    cam->transform()->set_position(centre + look * distance);
    cam->transform()->LookAt(centre);
    auto* camera = cam->AddComponent<platform::Camera>();
    camera->fieldOfView = kFieldOfView;
    camera->cullingMask = 1u << kStudioLayer;
    camera->nearClipPlane = 0.05f;
    camera->farClipPlane = distance * 4;
    camera->depth = 1000;  // over anything else the scene would draw
    // The backdrop fills the view behind the model.
    platform::GameObject* back = platform::GameObject::Create("Backdrop", cam->transform());
    back->set_layer(kStudioLayer);
    float depth = distance * 2;
    float size = 2 * depth * std::tan(half) * 1.02f;
    back->transform()->set_localPosition({0, 0, depth});
    back->transform()->set_localScale({size, size, 1});
    auto* quad = back->AddComponent<platform::MeshRenderer>();
    quad->mesh = platform::Mesh::Builtin("Quad");
    quad->material().lit = false;
    quad->material().mainTexture = backdrops_[std::clamp(entry.tier, 1, 4) - 1].get();
    frame_();
    auto shot = platform::RenderSystem::CaptureScreen();
    platform::Destroy(stage);
    frame_();
    if (!shot) platform::Log::Error("skin icon: nothing was drawn for " + entry.skin->obj);
    return shot;
}

}  // namespace Korvo::Rondafel
