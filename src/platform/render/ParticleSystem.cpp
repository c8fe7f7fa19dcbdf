/*
 * Emits, moves and draws particles as quads that face the camera. Update feeds the frame time to
 * Simulate, which emits for the time covered, ages and moves the particles and drops the expired
 * ones; Collect then builds one batch from those left. particles_ and looks_ are parallel arrays
 * in which the slots before first_ are dead, so they must change together. Three flags steer it:
 * playing_ lets Simulate run, emitting_ lets it create particles, and paused_ freezes it with its
 * state kept.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/render/MeshRenderer.h"

namespace platform {

PLATFORM_COMPONENT(ParticleSystem);

namespace {
constexpr float kGravity = -9.81f;

// Applies f to this system alone, or to the systems found in the object's tree.
template <typename F>
void ForTree(ParticleSystem* self, bool withChildren, F f) {
    if (!withChildren) {
        f(self);
        return;
    }
    for (ParticleSystem* p : self->gameObject()->GetComponentsInChildren<ParticleSystem>(true))
        f(p);
}
}  // namespace

// Each activation starts the system afresh, so a pooled effect plays again when it is
// shown again; hiding it drops the particles it had out.
void ParticleSystem::OnEnable() {
    // Children are left out, as they have an OnEnable of their own.
    if (main.playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() {
    RemoveAll();
    playing_ = emitting_ = paused_ = false;
}

void ParticleSystem::Play(bool withChildren) {
    ForTree(this, withChildren, [](ParticleSystem* p) {
        // A paused system goes on where it was; its clock, carry and bursts are not reset.
        if (p->paused_) {
            p->paused_ = false;
            return;
        }
        // Playing again while emission runs changes nothing. After a Stop it restarts the
        // emission, and the particles still out live on.
        if (p->playing_ && p->emitting_) return;
        p->playing_ = p->emitting_ = true;
        p->time_ = 0;
        p->delay_ = p->main.startDelay;
        p->emitCarry_ = 0;
        p->nextBurst_ = 0;
    });
}

void ParticleSystem::Stop(bool withChildren) {
    ForTree(this, withChildren, [](ParticleSystem* p) {
        p->emitting_ = false;
        p->paused_ = false;
        // With particles still out the system keeps playing, and Simulate ends it once the last
        // one has expired.
        if (p->particleCount() == 0) p->playing_ = false;
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForTree(this, withChildren, [](ParticleSystem* p) {
        p->RemoveAll();
        if (!p->emitting_) p->playing_ = false;
    });
}

void ParticleSystem::Pause(bool withChildren) {
    ForTree(this, withChildren, [](ParticleSystem* p) {
        if (p->playing_) p->paused_ = true;
    });
}

Vec3 ParticleSystem::scale() const {
    return main.scalingMode == ParticleSystemScalingMode::Local ? transform()->localScale()
                                                                : transform()->lossyScale();
}

void ParticleSystem::EmitOne() {
    // At the limit new particles are dropped, not queued.
    if (particleCount() >= main.maxParticles) return;
    Particle p;
    Vec3 dir;
    Vec3 offset;
    switch (shape.shapeType) {
        case ParticleSystemShapeType::Cone: {
            // A cone around +z, with angle measured from its axis to its side. The same turn
            // serves the direction and the starting point, so particles spread away from the axis.
            float a = Random::Range(0.0f, shape.angle) * kDeg2Rad,
                  turn = Random::Range(0.0f, 2 * kPi);
            dir = {std::sin(a) * std::cos(turn), std::sin(a) * std::sin(turn), std::cos(a)};
            // The square root spreads the points evenly over the disc: a random 0.25 gives half
            // the radius, and that inner disc holds a quarter of the area.
            float r = shape.radius * std::sqrt(Random::Range(0.0f, 1.0f));
            offset = {r * std::cos(turn), r * std::sin(turn), 0};
            break;
        }
        case ParticleSystemShapeType::Sphere:
            dir = Vec3{Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f),
                       Random::Range(-1.0f, 1.0f)}
                      .normalized();
            // Covers the rare draw of three zeros, which has no direction.
            if (dir.sqrMagnitude() == 0) dir = Vec3::up();
            offset = dir * shape.radius * Random::Range(0.0f, 1.0f);
            break;
        case ParticleSystemShapeType::Box:
            dir = Vec3::forward();
            offset = Vec3{Random::Range(-0.5f, 0.5f), Random::Range(-0.5f, 0.5f),
                          Random::Range(-0.5f, 0.5f)} *
                     shape.radius;
            break;
    }
    Vec3 s = scale();
    offset = Vec3::Scale(offset, s);
    p.velocity = dir * main.startSpeed;
    p.position = offset;
    if (main.simulationSpace == ParticleSystemSimulationSpace::World) {
        // The offset is handed to TransformPoint with the scale divided out again; the floor keeps
        // a zero scale from dividing by zero. From here on the particle no longer follows the
        // object.
        p.position = transform()->TransformPoint(Vec3::Scale(
            offset,
            {1 / std::max(s.x, 1e-6f), 1 / std::max(s.y, 1e-6f), 1 / std::max(s.z, 1e-6f)}));
        p.velocity = transform()->TransformDirection(p.velocity);
    }
    p.lifetime = std::max(main.startLifetime, 1e-3f);
    particles_.push_back(p);
    // Size and colour are fixed at birth, so later changes to main affect new particles only.
    looks_.push_back({main.startSize, main.startColor});
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i)
        EmitOne();
    // Lets particles emitted by hand move even when the system was never played. Simulate clears
    // the flag again when they are gone.
    if (count > 0) playing_ = true;
}

void ParticleSystem::Simulate(float dt) {
    if (!playing_ || paused_ || dt <= 0) return;
    dt *= main.simulationSpeed;
    if (emitting_) {
        if (delay_ > 0) {
            delay_ -= dt;
        } else {
            // before and end bound the part of the current cycle that this step covers. With a
            // duration of 1, a looping step from 0.9 to 1.2 emits for 0.9 to 1, then wraps and
            // emits for 0 to 0.2.
            float before = time_;
            time_ += dt;
            float duration = std::max(main.duration, 1e-3f);
            // Walk through each cycle the step covers so bursts are never skipped.
            while (true) {
                float end = std::min(time_, duration);
                if (emission.enabled) {
                    // The fraction is carried over, so low rates work at high frame rates. At 10 a
                    // second and steps of 0.016, the carry grows by 0.16 and yields its first
                    // particle on the seventh step, leaving 0.12.
                    emitCarry_ += emission.rateOverTime * (end - before);
                    int n = static_cast<int>(emitCarry_);
                    emitCarry_ -= n;
                    Emit(n);
                    // Relies on the bursts being in order of time, as Deserialize leaves them.
                    // Code that fills the list itself must sort it too.
                    while (nextBurst_ < emission.bursts.size() &&
                           emission.bursts[nextBurst_].time <= end) {
                        Emit(emission.bursts[nextBurst_].count);
                        ++nextBurst_;
                    }
                }
                if (time_ < duration) break;
                if (!main.loop) {
                    // Emission ends here, but playing_ stays set so that the particles still out
                    // can finish.
                    time_ = duration;
                    emitting_ = false;
                    break;
                }
                time_ -= duration;
                before = 0;
                nextBurst_ = 0;
            }
        }
    }
    // Gravity acts along y of the simulation space, so for local particles it turns with the
    // object.
    float g = kGravity * main.gravityModifier * dt;
    size_t expired = 0;
    for (size_t i = first_; i < particles_.size(); ++i) {
        Particle& p = particles_[i];
        p.age += dt;
        p.velocity.y += g;
        p.position += p.velocity * dt;
        // Counting here tells DropExpired how many to look for and lets it stop early.
        expired += p.age >= p.lifetime;
    }
    DropExpired(expired);
    if (!emitting_ && particleCount() == 0) playing_ = false;
}

void ParticleSystem::RemoveAll() {
    particles_.clear();
    looks_.clear();
    first_ = 0;
}

// Particles are appended in order of birth, so with equal lifetimes the expired ones sit at the
// front and moving first_ past them is enough. The arrays are compacted only when an expired one
// lies behind a living one, or when dead slots make up half: with 100 slots, a first_ of 40 stays
// and 50 compacts.
void ParticleSystem::DropExpired(size_t expired) {
    auto over = [](const Particle& p) { return p.age >= p.lifetime; };
    for (; expired > 0 && over(particles_[first_]); --expired)
        ++first_;
    if (expired == 0 && first_ * 2 < particles_.size()) return;
    size_t kept = 0;
    for (size_t i = first_; i < particles_.size(); ++i) {
        // Survivors keep their order, and looks_ moves in step with particles_.
        if (over(particles_[i])) continue;
        particles_[kept] = particles_[i];
        looks_[kept] = looks_[i];
        ++kept;
    }
    particles_.resize(kept);
    looks_.resize(kept);
    first_ = 0;
}

void ParticleSystem::Update() {
    Simulate(Time::deltaTime());
}

void ParticleSystem::Collect(CameraPass& pass) {
    if (particleCount() == 0) return;
    // The camera's right and up axes, taken from the view matrix; quads spanned by them face the
    // camera.
    Vec3 right{pass.view.at(0, 0), pass.view.at(0, 1), pass.view.at(0, 2)};
    Vec3 up{pass.view.at(1, 0), pass.view.at(1, 1), pass.view.at(1, 2)};
    bool local = main.simulationSpace == ParticleSystemSimulationSpace::Local;
    Mat4 toWorld =
        local ? Mat4::TRS(transform()->position(), transform()->rotation(), Vec3::one()) : Mat4{};
    float sizeScale = std::max({scale().x, scale().y, scale().z});
    ImmediateBatch b;
    b.texture = material_->mainTexture ? material_->mainTexture.get()
                                       : BlobShadow::DiscTexture(Color::white());
    // Opaque, a material's default, becomes alpha blending, without which the soft edges and the
    // fade would not show.
    b.blend = material_->blend == BlendMode::Opaque ? BlendMode::Alpha : material_->blend;
    b.sortingOrder = sortingOrder;
    b.vertices.reserve(static_cast<size_t>(particleCount()) * 6);
    Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    Color tint = material_->color;
    for (size_t i = first_; i < particles_.size(); ++i) {
        const Particle& p = particles_[i];
        const Look& look = looks_[i];
        Vec3 c = local ? toWorld.MultiplyPoint3x4(p.position) : p.position;
        float h = look.size * sizeScale * 0.5f;
        Vec3 r = right * h, u = up * h;
        Vec3 q[4] = {c - r - u, c + r - u, c + r + u, c - r + u};
        Color col{look.color.r * tint.r, look.color.g * tint.g, look.color.b * tint.b,
                  look.color.a * tint.a};
        // Fades over the last 30 percent of the life: with a lifetime of 2 and an age of 1.7, 0.3
        // / 0.6 leaves half the alpha.
        if (fadeOut) col.a *= Mathf::Clamp01((p.lifetime - p.age) / (p.lifetime * 0.3f));
        Color32 c32 = Color32::From(col);
        AddQuad(b.vertices, q, uv, c32);
    }
    // The whole batch sorts by the object's position, not particle by particle.
    b.distance = (transform()->position() - pass.position).magnitude();
    pass.effects.push_back(std::move(b));
}

void ParticleSystem::Deserialize(const Fields& f) {
    Renderer::Deserialize(f);
    f.Get("duration", main.duration);
    f.Get("loop", main.loop);
    f.Get("playOnAwake", main.playOnAwake);
    f.Get("startDelay", main.startDelay);
    f.Get("startLifetime", main.startLifetime);
    f.Get("startSpeed", main.startSpeed);
    f.Get("startSize", main.startSize);
    f.Get("startColor", main.startColor);
    f.Get("gravityModifier", main.gravityModifier);
    f.Get("simulationSpeed", main.simulationSpeed);
    f.Get("maxParticles", main.maxParticles);
    f.Get("simulationSpace", main.simulationSpace);
    f.Get("scalingMode", main.scalingMode);
    f.Get("rateOverTime", emission.rateOverTime);
    f.Get("emission", emission.enabled);
    f.Get("shapeType", shape.shapeType);
    f.Get("shapeAngle", shape.angle);
    f.Get("shapeRadius", shape.radius);
    f.Get("fadeOut", fadeOut);
    if (f.Has("bursts") && f.json()["bursts"].is_array()) {
        // A given list replaces the old bursts; without one they stay.
        emission.bursts.clear();
        for (auto& b : f.json()["bursts"]) {
            ParticleBurst pb;
            Fields bf(b, f.file());
            bf.Get("time", pb.time);
            bf.Get("count", pb.count);
            emission.bursts.push_back(pb);
        }
        std::sort(emission.bursts.begin(), emission.bursts.end(),
                  [](const ParticleBurst& a, const ParticleBurst& b) { return a.time < b.time; });
    }
}

}  // namespace platform
