#include "game/arena/BallGameScene.h"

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
    // A map with fewer markers than seats wraps on what it has.
    size_t index = static_cast<size_t>(bornSubscript % bornPosMaxNum) % bornPos.size();
    return bornPos[index];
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
