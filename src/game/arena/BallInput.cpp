/*
 * Takes a ball through a match: it is placed at its seat, driven on unpaused frames, pushed by the
 * balls that hit it, and finished off when it touches the deadly surface. InitInput comes first,
 * because it creates the record without which the frame and collision callbacks return early. A
 * hit stores its striker in DieAction; a fall then runs that credit, the ranking and the game-over
 * test in this order, each building on what the one before wrote. Balls meet through the hub,
 * which holds the seat map, the pause flag, the clock and the player's ball. Sounds, effects and
 * labels leave through the hub's outlets, and an outlet nobody installed is skipped.
 */
#include "game/arena/BallInput.h"

#include <algorithm>
#include <string>

#include "game/arena/AddGold.h"
#include "game/arena/ArenaOutlets.h"
#include "game/arena/BallCar.h"
#include "game/arena/BallConst.h"
#include "game/arena/BallData.h"
#include "game/arena/BallDataSystem.h"
#include "game/arena/BallForceManage.h"
#include "game/arena/BallGameManage.h"
#include "game/arena/BallGameScene.h"
#include "game/arena/JoystickParent.h"
#include "game/arena/MatchRules.h"
#include "game/arena/ai/BallAI.h"
#include "game/progression/BallPlayerPrefsManage.h"
#include "platform/core/Clock.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Saturate.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Animator.h"

namespace Korvo::Rondafel {

using platform::GameObject;
using platform::Vec3;

PLATFORM_COMPONENT(BallInput);

namespace {

// The drive is tuned per frame at 62 frames a second.
constexpr float kDriveFrameRate = 62;
// A struck ball's smoke trail shows this long after the latest hit from behind.
constexpr float kSmogTrailSeconds = 0.8f;
// A ball is counted as colliding this long after its latest hit.
constexpr float kCollideringSeconds = 1;
// A fallen ball stays visible this long.
constexpr float kDeactivateSeconds = 5;
// Both waits run on the ball whose fall ended the match. They are shorter than kDeactivateSeconds,
// so the finish screen is asked for while that ball is still active; keep them so when tuning.
constexpr float kWinWait = 3.5f;
constexpr float kLoseWait = 0.5f;

// Car skins need not have every animation: a missing car, animator or state leaves the call
// without effect.
void PlayCar(BallCar* car, const char* state) {
    if (car && car->carAnim && car->carAnim->HasState(state)) car->carAnim->Play(state);
}

void Sound(const ArenaOutlets& out, const char* clip) {
    if (auto& f = out.playSound) f(clip);
}

void Effect(const ArenaOutlets& out, const char* effect, Vec3 at) {
    if (auto& f = out.playEffect) f(effect, at);
}

// The shrink and expand animations end at the scale; without them the scale is set at once.
void ScaleTo(const ArenaOutlets& out, platform::Transform& t, float scale, bool expand) {
    if (auto& f = out.scaleAnim)
        f(t, scale, expand);
    else
        t.set_localScale({scale, scale, scale});
}

}  // namespace

void BallInput::Deserialize(const platform::Fields& f) {
    camera = f.Object("camera");
    shadow = f.Object("shadow");
    uiNamePos = f.Object("uiNamePos");
    crownObj = f.Object("crownObj");
    personPos = f.Object("personPos");
    carPos = f.Object("carPos");
    playerMarker = f.Object("playerMarker");
    // The body may sit on another object of the template. When none is authored, InitInput falls
    // back to the one on the ball itself.
    if (GameObject* body = f.Object("rigbody")) rigbody = body->GetComponent<platform::Rigidbody>();
}

// A hub set beforehand wins over the lookup. A found hub is kept, while a null result is not, so
// the next call looks again.
BallGameManage* BallInput::manage() {
    if (!gameManage) gameManage = FindBallGameManage();
    return gameManage;
}

// Without a hub this gives the empty set, so callers test only the single outlet they want and
// never the hub.
const ArenaOutlets& BallInput::outlets() {
    BallGameManage* m = manage();
    return m ? m->outlets : ArenaOutlets::None();
}

void BallInput::InitInput(int chairID) {
    BallGameManage* m = manage();
    if (!m) {
        platform::Log::Error("a ball spawned without the arena's hub");
        return;
    }
    if (!rigbody) rigbody = GetComponent<platform::Rigidbody>();
    platform::Transform* t = transform();

    isLocalPlayer = chairID == 0;
    // The seat is the key: UpdateRanking walks this map, so a ball that is not entered here is
    // neither ranked nor counted among the living.
    m->ballInputDict[chairID] = this;
    if (BallGameScene* scene = m->gameScene()) t->set_position(scene->GetBornPos(chairID));

    GameObject* recordObj = GameObject::Create("BallDataSystem", t);
    dataSystem = recordObj->AddComponent<BallDataSystem>();
    dataSystem->chairID = chairID;
    dataSystem->diameter = 1;

    // Measured as ball minus shadow, which is why Update subtracts it. An offset of 0.5 in height
    // puts the shadow 0.5 below the ball at scale 1 and 1.0 below at scale 2.
    if (shadow) shadowOffset = t->position() - shadow->transform()->position();

    personAnimator = gameObject()->GetComponentInChildren<platform::Animator>(true);
    if (personAnimator) {
        personAnimator->set_enabled(true);
        if (auto& f = outlets().playPersonAnim) f(*this, "Idle");
    }
    // The match starts paused, and a paused Update writes the record back to the transform.
    // Without this first record the opponents would be moved off their spawn points before the
    // start signal.
    Record();

    if (isLocalPlayer) {
        // Arms the game-over test. DetectionGameOver disarms it, so a match is decided once.
        m->isDetectionGameOver = true;
        if (camera) {
            // The camera leaves the ball so that the ball's turning and scaling no longer carry it
            // along; Update moves it by this offset instead. Under the arena it is still freed
            // together with the match.
            cameraOffset = t->position() - camera->transform()->position();
            BallGameScene* scene = m->gameScene();
            camera->transform()->SetParent(scene ? scene->transform() : nullptr, true);
            camera->SetActive(true);
        }
        m->selfBallInput = this;
        if (playerMarker) playerMarker->SetActive(true);
        // The handler stays on the hub, which outlives the ball, so it holds a reference that
        // reads null once the ball is gone rather than a bare pointer.
        platform::Ref<BallInput> self = this;
        m->onJoystickPressing = [self](platform::Vec2 v, JoyType type) {
            if (BallInput* b = self.get()) b->OnPressing(v, type);
        };
    }
    AttachSteering();

    Effect(outlets(), BallConst::EffectBirth, t->position());
    if (!isLocalPlayer)
        if (auto& f = outlets().createNameLabel) f(chairID, dataSystem->selfName());

    ballCar = gameObject()->GetComponentInChildren<BallCar>(true);
    if (ballCar) {
        ballCar->Init(m);
        ballCar->InitCollider(gameObject());
    }
}

// The opponents' steering; the headless bot matches switch it on for the player's ball too.
void BallInput::AttachSteering() {
    if (isLocalPlayer && !(manage() && manage()->steerPlayer)) return;
    gameObject()->AddComponent<BallAI>()->InitAI();
}

void BallInput::AddForce(Vec3 force) {
    if (rigbody) rigbody->AddForce(force);
}

void BallInput::set_isQuickness(bool value) {
    // Update calls this on nearly every frame; returning on an unchanged value keeps the sprint
    // sound to one play per dash.
    if (value == _isQuickness) return;
    _isQuickness = value;
    if (auto& f = outlets().showQuickness)
        f(*this, value);
    else if (quicknessEffectObj)
        quicknessEffectObj->SetActive(value);
    if (value && isLocalPlayer) Sound(outlets(), "sprint");
}

void BallInput::Record() {
    dataSystem->pos = transform()->position();
    dataSystem->rotate = transform()->rotation();
}

void BallInput::Update() {
    BallGameManage* m = manage();
    // A fallen ball is no longer driven or recorded, and its camera and shadow stop following. For
    // the player's ball this also stops the match clock.
    if (!m || !dataSystem || dataSystem->isDead) return;
    platform::Transform* t = transform();

    if (m->isPause) {
        // Opponents are held at their recorded place during a pause. The player's ball has only
        // its rotation held; its position is left to the physics.
        if (!isLocalPlayer) t->set_position(dataSystem->pos);
        t->set_rotation(dataSystem->rotate);
        return;
    }
    float dt = platform::Time::deltaTime();
    // Only the player's ball advances the clock, otherwise it would run once per ball in each
    // frame.
    if (isLocalPlayer) m->TotalSeconds += dt;

    BallData* data = m->ballData();
    float speed = (data ? data->moveSpeed : 0) + dataSystem->skinSpeedAddition / 10;
    // The frame rate factor keeps the push per second even: at 62 frames a second dt * 62 is 1, at
    // 31 it is 2, so half as many frames each push twice as hard.
    AddForce(joystickDir * speed * dt * kDriveFrameRate);

    if (joystickDir != Vec3::zero() && t->forward() != joystickDir)
        t->set_rotation(platform::Quat::LookRotation(joystickDir));

    // From 0.01 seconds a frame upwards the factor is 1 and the camera and shadow land exactly on
    // target; at 0.005 they cover half the remaining way.
    float follow = std::min(dt * 100, 1.0f);
    Vec3 position = t->position();
    if (camera) {
        platform::Transform* ct = camera->transform();
        ct->set_position(Vec3::Lerp(ct->position(), position - cameraOffset, follow));
    }
    if (shadow) {
        platform::Transform* st = shadow->transform();
        st->set_position(
            Vec3::Lerp(st->position(), position - shadowOffset * t->localScale().x, follow));
    }
    if (!isLocalPlayer && uiNamePos)
        if (auto& f = outlets().placeNameLabel)
            f(dataSystem->chairID, uiNamePos->transform()->position());

    // A hit can throw the ball at dash speed, so the dash state is left as it was until the
    // collision time has run out.
    if (!isCollidering && rigbody)
        set_isQuickness(MatchRules::NextQuickness(_isQuickness, rigbody->velocity().magnitude()));
    Record();
}

void BallInput::OnPressing(platform::Vec2 v, JoyType type) {
    if (type != JoyType::LEFT) return;
    // The stick's y becomes the ground's z. Normalising drops how far the stick is pushed, and a
    // zero direction is ignored, so the ball keeps its last heading instead of stopping.
    Vec3 d = Vec3{v.x, 0, v.y}.normalized();
    if (d != Vec3::zero()) joystickDir = d;
}

float BallInput::GetAngle(const BallInput* ball, Vec3 p) {
    const platform::Transform* t = ball->transform();
    return MatchRules::HitAngle(t->forward(), t->position(), p);
}

void BallInput::OnCollisionEnter(const platform::Collision& collision) {
    BallGameManage* m = manage();
    if (!m || m->isPause || !dataSystem) return;
    GameObject* other =
        collision.rigidbody ? collision.rigidbody->gameObject() : collision.gameObject;
    if (other && other->CompareTag(BallConst::PlayerTag)) {
        if (BallInput* striker = other->GetComponent<BallInput>(); striker && striker->dataSystem) {
            PlayCar(ballCar.get(), "Hit");
            // Each new hit replaces the credit, so the latest striker gets the kill. The reference
            // covers a striker destroyed before this ball falls.
            platform::Ref<BallInput> credit = striker;
            DieAction = [credit](BallDataSystem* dead) {
                if (BallInput* b = credit.get()) b->KillEnemy(dead);
            };
            // With no contact point reported, the midpoint between the two balls stands in:
            // centres at x 0 and 2 give x 1.
            Vec3 p = collision.contacts.empty()
                         ? (transform()->position() + other->transform()->position()) * 0.5f
                         : collision.contacts.front().point;
            if (auto& f = outlets().playHitAnim) f(*this, p, GetAngle(striker, p));
            CalculateForce(striker, p);
            isCollidering = true;
            // Restarts the timer rather than adding a second one. Hits at 0 and 0.5 seconds end
            // the state at 1.5; an uncancelled first timer would end it at 1.0.
            CancelInvoke("isCollidering");
            Invoke("isCollidering", kCollideringSeconds, [this] { isCollidering = false; });
            ScaleTo(outlets(), *transform(), dataSystem->diameter, false);
            if (isLocalPlayer) {
                if (m->playerPrefsManage()->isOnShake())
                    if (auto& f = outlets().hapticSelection) f();
                Sound(outlets(), "collder");
            }
        }
    }
    // The layer is read from the object touched, not from its body's owner. The isFly condition
    // keeps ordinary rolling contact from raising smoke.
    if (collision.gameObject && collision.gameObject->layer() == BallConst::GroundLayer && isFly) {
        isFly = false;
        Effect(outlets(), BallConst::EffectFallSmog, transform()->position());
    }
}

// Works out the push on this ball alone; the striker's own is not touched here. The sizes and the
// striker's angle give the base, a hit from behind adds a fixed extra, and the force manager's
// steps follow before the push is applied.
void BallInput::CalculateForce(BallInput* other, Vec3 p) {
    BallGameManage* m = manage();
    BallData* data = m ? m->ballData() : nullptr;
    if (!data) return;
    BallForceManage* forces = m->forceManage();
    Effect(outlets(), BallConst::EffectColloision, p);

    float clnAngle = GetAngle(other, p);
    float a = GetAngle(this, p);
    float force = MatchRules::SizeForce(*data, other->dataSystem->diameter, dataSystem->diameter);
    force += forces->GetAngleForce(clnAngle);
    if (MatchRules::StruckFromBehind(a)) {
        force += data->angle_Excess_Force;
        if (ballCar && ballCar->smogTrailObj) {
            ballCar->smogTrailObj->SetActive(true);
            // The trail has its own timer name, so restarting it leaves the collision timer
            // running. The car is held by reference because it may be gone when the timer fires.
            CancelInvoke("smogTrail");
            platform::Ref<BallCar> car = ballCar;
            Invoke("smogTrail", kSmogTrailSeconds, [car] {
                if (car && car->smogTrailObj) car->smogTrailObj->SetActive(false);
            });
        }
    }
    Vec3 explosionPos = p;
    forces->AddSkinForec(other, force, dataSystem.get());
    forces->AddHighForce(other, force, explosionPos);
    forces->AddQuicknessForce(other, force, explosionPos);
    forces->AddPlayForec(other, force, isLocalPlayer);
    AddExplosionForce(force, explosionPos);
}

void BallInput::AddExplosionForce(float force, Vec3 explosionPos) {
    // Applied to the finished sum, after all the additions, and not to one part of it.
    force = MatchRules::ApplyMinimum(force);
    if (explosionPos.y == 0) {
        if (isLocalPlayer) Sound(outlets(), "fly");
        PlayCar(ballCar.get(), "takeOff");
        isFly = true;
    }
    if (rigbody) rigbody->AddExplosionForce(force, explosionPos, 0, 0);
}

void BallInput::OnTriggerEnter(platform::Collider* other) {
    // The surface is recognised by its object's name alone, so renaming that object in the arena
    // template would stop balls from falling out.
    if (!other || other->gameObject()->name() != BallConst::DieColliderName) return;
    // A ball falls once, whichever of its colliders reaches the surface first.
    if (!dataSystem || dataSystem->isDead) return;
    Die();
}

void BallInput::Die() {
    BallGameManage* m = manage();
    // The order matters. The dead flag and time go first because the ranking reads them, and the
    // credit runs before the ranking so that the striker's new diameter and kill count already
    // stand when places and gold are worked out.
    dataSystem->isDead = true;
    dataSystem->deathTime = platform::Clock::Now();
    if (DieAction) DieAction(dataSystem.get());

    std::vector<BallInput*> living = UpdateRanking();
    if (auto& f = outlets().UpdateRanling) f();
    DetectionGameOver(living);

    if (shadow) shadow->SetActive(false);
    BallGameScene* scene = m ? m->gameScene() : nullptr;
    bool water = scene && scene->isWater;
    if (isLocalPlayer)
        Sound(outlets(), water ? "water" : "magma");
    else if (auto& f = outlets().hideNameLabel)
        f(dataSystem->chairID);
    Effect(outlets(), water ? BallConst::EffectWater : BallConst::EffectMagma,
           transform()->position());
    // The ball is switched off, not destroyed, so its record stays in the seat map for later
    // rankings.
    DelayFunction(kDeactivateSeconds, [this] { gameObject()->SetActive(false); });
}

std::vector<BallInput*> BallInput::UpdateRanking() {
    std::vector<BallInput*> balls;
    std::vector<MatchRules::RankEntry> entries;
    if (BallGameManage* m = manage())
        for (auto& [seat, ref] : m->ballInputDict) {
            BallInput* b = ref.get();
            if (!b || !b->dataSystem) continue;
            BallDataSystem& d = *b->dataSystem;
            // Both lists grow together, so an index from RankOrder fits either. Balls that are
            // gone or have no record are left out of both and take no rank.
            balls.push_back(b);
            entries.push_back({seat, d.diameter, d.isDead, d.deathTime});
        }
    std::vector<BallInput*> living;
    int rank = 1;
    for (int index : MatchRules::RankOrder(entries)) {
        balls[index]->dataSystem->ranking = rank++;
        if (!entries[index].isDead) living.push_back(balls[index]);
    }
    return living;
}

void BallInput::DetectionGameOver(const std::vector<BallInput*>& living) {
    BallGameManage* m = manage();
    if (!m || !MatchRules::DecidesMatch(m->isDetectionGameOver, static_cast<int>(living.size()),
                                        isLocalPlayer))
        return;
    // Disarmed before anything else, so a later fall cannot pay out or report the same match
    // again.
    m->isDetectionGameOver = false;
    BallInput* self = m->selfBallInput.get();
    if (!self) return;
    // Read before Win or Lose changes it, because the report carries the value the match was
    // played with. AddGold likewise has to come before SendMessage, which sends its result.
    int forceBefore = m->playerPrefsManage()->playerAdditionalForce();
    self->AddGold();
    SendMessage(forceBefore);
    float wait;
    if (self->dataSystem->ranking == 1) {
        // A win freezes the arena until the finish screen; after a loss the remaining balls play
        // on.
        m->isPause = true;
        self->Win();
        wait = kWinWait;
    } else {
        self->Lose();
        wait = kLoseWait;
    }
    DelayFunction(wait, [hub = platform::Ref<BallGameManage>(m)] {
        if (BallGameManage* h = hub.get())
            if (auto& f = h->outlets.openFinish) f();
    });
}

// The caller has already checked the hub and the player's ball, which are used here unchecked.
// Maps are reported from 1, so mapSub 0 goes out as "1", and the time is cut to whole seconds:
// 59.9 becomes 59.
void BallInput::SendMessage(int forceBefore) {
    BallGameManage* m = manage();
    BallInput* self = m->selfBallInput.get();
    BallGameScene* scene = m->gameScene();
    int seconds = static_cast<int>(m->TotalSeconds);
    const ArenaOutlets& out = outlets();
    if (out.sendGamePublicDraw)
        out.sendGamePublicDraw(
            {std::to_string((scene ? scene->mapSub : 0) + 1),
             std::to_string(self->dataSystem->ranking), std::to_string(self->dataSystem->killNum),
             std::to_string(
                 platform::SaturateInt(static_cast<double>(self->dataSystem->addGoldNum))),
             std::to_string(forceBefore), std::to_string(seconds)});
    if (out.sendEvent) out.sendEvent(MatchRules::TimeEventName(seconds));
}

void BallInput::AddGold() {
    BallData* data = manage() ? manage()->ballData() : nullptr;
    if (!data) return;
    BallDataSystem& d = *dataSystem;
    // Sets the total rather than adding to it, and depends on the final kill count and ranking.
    d.addGoldNum = MatchRules::MatchGold(d.killNum, data->killGold, data->rankingGold, d.ranking,
                                         d.skinGoldAddition);
}

void BallInput::Win() {
    BallPlayerPrefsManage* prefs = manage()->playerPrefsManage();
    PlayCar(ballCar.get(), "Win");
    Sound(outlets(), "win");
    // Range leaves out its upper bound, so a win takes 1 to 3 off and a loss adds 1 to 3: from 5,
    // a draw of 2 gives 3 after a win and 7 after a loss. The saturating sum stops at the integer
    // limits instead of wrapping.
    prefs->set_playerAdditionalForce(
        platform::SaturatingAdd(prefs->playerAdditionalForce(), -platform::Random::Range(1, 4)));
    prefs->set_continuousLose(0);
    prefs->set_continuousWin(platform::SaturatingAdd(prefs->continuousWin(), 1));
    if (crownObj) crownObj->SetActive(true);
    if (auto& f = outlets().playPersonAnim) f(*this, "Win");
    Effect(outlets(), BallConst::EffectWin, transform()->position());
    Effect(outlets(), BallConst::EffectFireworks, transform()->position());
}

void BallInput::Lose() {
    BallPlayerPrefsManage* prefs = manage()->playerPrefsManage();
    prefs->set_playerAdditionalForce(
        platform::SaturatingAdd(prefs->playerAdditionalForce(), platform::Random::Range(1, 4)));
    prefs->set_continuousWin(0);
    prefs->set_continuousLose(platform::SaturatingAdd(prefs->continuousLose(), 1));
}

// Runs on the striker, called from the fallen ball's Die. Without the ball data no kill is counted
// at all.
void BallInput::KillEnemy(BallDataSystem* dead) {
    BallGameManage* m = manage();
    BallData* data = m ? m->ballData() : nullptr;
    if (!data || !dead) return;
    BallDataSystem& d = *dataSystem;
    ++d.killNum;
    if (isLocalPlayer) {
        if (auto& f = outlets().PlayKillUiAnim) f(d.killNum);
        Sound(outlets(), "kill");
        if (GameObject* marker = m->CerateGameObj(BallConst::Gold_3, nullptr)) {
            marker->transform()->set_position(transform()->position());
            // The full name is needed because inside this class plain AddGold means the method,
            // not the component.
            if (auto* gold = marker->GetComponent<Korvo::Rondafel::AddGold>())
                gold->Show(data->killGold);
        }
    }
    // The stored diameter is changed first and the animation follows it; later hits scale back to
    // this value and use it for the push.
    d.diameter = MatchRules::GrownDiameter(d.diameter, dead->diameter, data->killRiseScale,
                                           data->ballMaxScale);
    ScaleTo(outlets(), *transform(), d.diameter, true);
    if (auto& f = outlets().UpdataKillText) f(dead->selfName(), d.selfName());
}

void BallInput::DelayFunction(float time, std::function<void()> action) {
    StartRoutine(Delay(time, std::move(action)));
}

// The action is taken by value so that it lives in the coroutine's own frame; a reference would
// dangle once DelayFunction has returned.
platform::Routine BallInput::Delay(float time, std::function<void()> action) {
    co_await platform::Wait::Seconds(time);
    action();
}

}  // namespace Korvo::Rondafel
