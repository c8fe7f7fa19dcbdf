#include "game/arena/BallGameScene.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>

#include "game/arena/BallConst.h"
#include "game/arena/BallData.h"
#include "game/arena/BallGameManage.h"
#include "game/arena/MatchRules.h"
#include "game/progression/BallPlayerPrefsManage.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/nav/Navigation.h"
#include "platform/render/MeshRenderer.h"

namespace Korvo::Rondafel {

PLATFORM_COMPONENT(BallGameScene);

void BallGameScene::Deserialize(const platform::Fields& f) {
    for (platform::GameObject* g : f.Objects("sceneObjs"))
        sceneObjs.emplace_back(g);
    f.Get("bornPosMaxNum", bornPosMaxNum);
    dieCollider = f.Object("dieCollider");
    if (f.Has("dieMaterials") && f.json()["dieMaterials"].is_array())
        for (const nlohmann::json& m : f.json()["dieMaterials"]) {
            dieMaterials.emplace_back();
            dieMaterials.back().Deserialize(platform::Fields(m, f.file(), f.root(), f.group()));
        }
}

void BallGameScene::InitChangjing() {
    BallGameManage* manage = FindBallGameManage();
    if (sceneObjs.empty()) {
        platform::Log::Error("the arena has no map variants");
        return;
    }
    int count = static_cast<int>(sceneObjs.size());
    BallData* data = manage ? manage->ballData() : nullptr;
    int games = manage ? manage->playerPrefsManage()->gamesNumber() : 1;
    mapSub = data ? MatchRules::ChooseMap(data->isLockMap, data->_map, games, count) : 0;
    if (mapSub < 0 || mapSub >= count) {
        platform::Log::Error("map " + std::to_string(mapSub) + " is not among the arena's " +
                             std::to_string(count) + " variants; playing map 0");
        mapSub = 0;
    }
    nowScene = sceneObjs[mapSub];
    if (nowScene) nowScene->SetActive(true);
    InitBornPos();
    // The opponents' paths follow the map just activated: its ground alone (the deadly
    // surface and the fans' wind are triggers, the balls moving bodies), shrunk by a
    // spawned ball's radius so that a path keeps the ball's centre off the very edge.
    platform::NavMeshSettings& nav = platform::Navigation::settings();
    nav.layerMask = 1 << BallConst::GroundLayer;
    nav.cellSize = 0.25f;
    nav.agentRadius = 0.5f;
    platform::Navigation::Scan();
    InitDieMaterial();
}

void BallGameScene::InitBornPos() {
    bornPos.clear();
    if (!nowScene) return;
    for (int i = 0; i < bornPosMaxNum; ++i) {
        const std::string name = "PlayerPos" + std::to_string(i);
        for (auto& child : nowScene->children())
            if (child->name() == name) {
                bornPos.push_back(child->transform()->position());
                break;
            }
    }
    if (bornPos.empty()) {
        platform::Log::Error("map " + std::to_string(mapSub) + " has no spawn markers");
        return;
    }
    int pick = platform::Random::Range(0, static_cast<int>(bornPos.size()));
    platform::Vec3 first = bornPos[pick];
    bornPos.erase(bornPos.begin() + pick);
    bornPos.insert(bornPos.begin(), first);
}

platform::Vec3 BallGameScene::GetBornPos(int bornSubscript) const {
    if (bornPos.empty() || bornPosMaxNum <= 0) return {};
    // A map with fewer markers than seats wraps on what it has. A seat whose marker is
    // taken starts a few ball widths from it, towards the markers' middle where it can,
    // clear of every seat before it, instead of inside a ball (which would blast both off
    // the arena). Seats are placed in order, so each one's start is fixed.
    constexpr float kBallWidth = 1.5f;
    platform::Vec3 middle;
    for (const platform::Vec3& p : bornPos)
        middle = middle + p / static_cast<float>(bornPos.size());
    auto flatDistance = [](platform::Vec3 a, platform::Vec3 b) {
        return platform::Vec3::Distance({a.x, 0, a.z}, {b.x, 0, b.z});
    };
    std::vector<platform::Vec3> placed;
    std::vector<bool> taken(bornPos.size(), false);
    for (int seat = 0; seat <= bornSubscript; ++seat) {
        size_t index = static_cast<size_t>(seat % bornPosMaxNum) % bornPos.size();
        platform::Vec3 at = bornPos[index];
        if (taken[index]) {
            platform::Vec3 in = middle - at;
            in.y = 0;
            in = in.sqrMagnitude() > 1e-6f ? in.normalized() : platform::Vec3::right();
            platform::Vec3 start = at;
            for (int ring = 1; ring <= 4 && start == at; ++ring)
                for (float turn : {0.0f, 30.0f, -30.0f, 60.0f, -60.0f, 90.0f, -90.0f, 120.0f,
                                   -120.0f, 150.0f, -150.0f, 180.0f}) {
                    platform::Vec3 p =
                        at + platform::Quat::Euler({0, turn, 0}) * in * (kBallWidth * ring);
                    bool clear = std::all_of(placed.begin(), placed.end(), [&](platform::Vec3 q) {
                        return flatDistance(p, q) >= kBallWidth;
                    });
                    if (clear) {
                        start = p;
                        break;
                    }
                }
            at = start;
        }
        taken[index] = true;
        placed.push_back(at);
    }
    return placed.back();
}

void BallGameScene::InitDieMaterial() {
    if (dieMaterials.empty()) return;
    int index = platform::Random::Range(0, static_cast<int>(dieMaterials.size()));
    isWater = index == 1;
    auto* renderer =
        dieCollider ? dieCollider->GetComponentInChildren<platform::MeshRenderer>(true) : nullptr;
    if (renderer) renderer->material() = dieMaterials[index];
}

}  // namespace Korvo::Rondafel
