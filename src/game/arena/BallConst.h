/*
 * Supplies compile-time strings and numbers to the arena code and holds no state. The hub passes
 * the paths to its asset group when it loads a record or instantiates a template. A path that does
 * not match an asset therefore shows up only at run time, as a logged error and a null result in
 * the hub's loaders.
 */
#pragma once
// Asset keys of the arena game (paths in the module's asset group) and its statistics
// button ids.
namespace Korvo::Rondafel {

// All members are static constexpr, so the struct serves as a named scope and needs no instance.
struct BallConst {
    // FindBallGameManage looks the arena module up in the data center under this key, so the
    // module has to be registered under the same text.
    static constexpr const char* key = "Rondafel";

    // CreateBall instantiates this once per seat and needs a BallInput on its root; without one
    // the ball is destroyed again.
    static constexpr const char* BallCtr = "Games/Rondafel/Prefabs/BallCtr";
    static constexpr const char* BallData = "Games/Rondafel/BallData";
    // StartMatch gives up when the root of this template has no BallGameScene.
    static constexpr const char* BallGameScenePath = "Games/Rondafel/Prefabs/BallGameScene";
    // Instantiated under the hub and not under the arena, so the sound object outlives a single
    // match.
    static constexpr const char* AudioSourceManage = "Games/Rondafel/Prefabs/AudioSourceManage";
    static constexpr const char* Gold_3 = "Games/Rondafel/Prefabs/Gold_3";

    static constexpr const char* UIBallHall = "Games/Rondafel/UI/UIBallHall";
    static constexpr const char* UIBallGame = "Games/Rondafel/UI/UIBallGame";
    static constexpr const char* UIBallFinish = "Games/Rondafel/UI/UIBallFinish";
    static constexpr const char* UIBallSkin = "Games/Rondafel/UI/UIBallSkin";
    static constexpr const char* UIFreeTrial = "Games/Rondafel/UI/UIFreeTrial";
    static constexpr const char* UIHintText = "Games/Rondafel/UI/UIHintText";
    static constexpr const char* UIAward = "Games/Rondafel/UI/UIAward";
    static constexpr const char* UIAdditionAttribute = "Games/Rondafel/UI/UIAdditionAttribute";
    static constexpr const char* UIHintPanel = "Games/Rondafel/UI/UIHintPanel";
    static constexpr const char* UIAddGoldAnim = "Games/Rondafel/UI/UIAddGoldAnim";
    static constexpr const char* UIAttributeShow = "Games/Rondafel/UI/UIAttributeShow";
    static constexpr const char* UISign_In = "Games/Rondafel/UI/UISign_In";
    static constexpr const char* UIBallLoading = "Games/Rondafel/UI/UIBallLoading";

    static constexpr const char* EffectBirth = "Games/Rondafel/Effects/EffectBirth";
    static constexpr const char* EffectColloision = "Games/Rondafel/Effects/EffectColloision";
    static constexpr const char* EffectWater = "Games/Rondafel/Effects/EffectWater";
    static constexpr const char* EffectMagma = "Games/Rondafel/Effects/EffectMagma";
    static constexpr const char* EffectWin = "Games/Rondafel/Effects/EffectWin";
    static constexpr const char* EffectQuickness = "Games/Rondafel/Effects/EffectQuickness";
    static constexpr const char* EffectFireworks = "Games/Rondafel/Effects/EffectFireworks";
    static constexpr const char* EffectFallSmog = "Games/Rondafel/Effects/EffectFallSmog";
    // Not part of the effect pools: BallCar::Init instantiates it directly, one for each car.
    static constexpr const char* EffectSmogTW = "Games/Rondafel/Effects/EffectSmogTW";

    // StartMatch reports this id through the sendButtonClick outlet, if one is set.
    static constexpr int ButtonID_120100 = 120100;  // start match
    static constexpr int ButtonID_120300 = 120300;  // gift box free
    static constexpr int ButtonID_110300 = 110300;  // gift box video
    static constexpr int ButtonID_110400 = 110400;  // free trial
    static constexpr int ButtonID_220500 = 220500;  // finish continue
    static constexpr int ButtonID_210501 = 210501;  // finish video
    static constexpr int ButtonID_220100 = 220100;  // in-match back
    static constexpr int ButtonID_210100 = 210100;  // attribute video
    static constexpr int ButtonID_220101 = 220101;  // attribute gold

    // The arena ground a flying ball lands on, and the tag of every ball's body.
    static constexpr int GroundLayer = 8;
    static constexpr const char* PlayerTag = "Player";
    static constexpr const char* DieColliderName = "DieCollider";
};

}  // namespace Korvo::Rondafel
