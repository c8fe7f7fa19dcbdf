#pragma once
// Camera-facing billboard particles: emitted over time and in bursts for the system's
// duration (looping or once), then flying with their start speed under gravity until their
// lifetime ends. A system that plays on awake starts again whenever it is activated.
// Headless runs simulate the same; only the drawing is skipped.
#include <span>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Renderer.h"

namespace platform {

enum class ParticleSystemSimulationSpace { Local = 0, World = 1 };
enum class ParticleSystemScalingMode { Hierarchy = 0, Local = 1, Shape = 2 };
enum class ParticleSystemShapeType { Cone = 0, Sphere = 1, Box = 2 };

struct ParticleBurst {
    float time = 0;
    int count = 10;
};

class ParticleSystem : public Renderer {
public:
    struct MainModule {
        float duration = 5;
        bool loop = true;
        bool playOnAwake = true;
        float startDelay = 0;
        float startLifetime = 5;
        float startSpeed = 5;
        float startSize = 1;
        Color startColor = Color::white();
        float gravityModifier = 0;
        float simulationSpeed = 1;
        int maxParticles = 1000;
        ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
        ParticleSystemScalingMode scalingMode = ParticleSystemScalingMode::Local;
    } main;
    struct EmissionModule {
        bool enabled = true;
        float rateOverTime = 10;
        std::vector<ParticleBurst> bursts;
    } emission;
    struct ShapeModule {
        ParticleSystemShapeType shapeType = ParticleSystemShapeType::Cone;
        float angle = 25;  // cone half-angle in degrees
        float radius = 1;
    } shape;
    // Particles fade out over the last part of their life.
    bool fadeOut = true;

    void Play(bool withChildren = true);
    // Stops emitting; the particles already out live their lives.
    void Stop(bool withChildren = true);
    void Clear(bool withChildren = true);
    void Pause(bool withChildren = true);
    // Emits `count` particles now.
    void Emit(int count);
    // Advances the simulation by `seconds` (also what the frame's Update does).
    void Simulate(float seconds);

    // True from Play until emission has ended and the last particle is gone.
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    bool isStopped() const { return !playing_ && !paused_; }
    bool isPaused() const { return paused_; }
    int particleCount() const { return static_cast<int>(particles_.size() - first_); }
    // Seconds into the current cycle.
    float time() const { return time_; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void Collect(CameraPass& pass) override;
    void Deserialize(const Fields& f) override;

    // What every frame's step reads and writes; the looks are read only when drawn.
    struct Particle {
        Vec3 position, velocity;
        float age = 0, lifetime = 1;
    };
    struct Look {
        float size = 1;
        Color color;
    };
    // The particles alive, oldest first, and their looks in the same order.
    std::span<const Particle> particles() const {
        return std::span<const Particle>(particles_).subspan(first_);
    }
    std::span<const Look> looks() const { return std::span<const Look>(looks_).subspan(first_); }

private:
    void EmitOne();
    void RemoveAll();
    // Drops the `expired` particles whose life is over, keeping the others' order.
    void DropExpired(size_t expired);
    Vec3 scale() const;
    // Particles of one lifetime expire oldest first: the expired ones at the front are passed
    // over (first_), and the buffers are compacted only once they are half of them or one
    // expires out of turn, so most steps move nothing.
    std::vector<Particle> particles_;
    std::vector<Look> looks_;  // one for each particle
    size_t first_ = 0;
    float time_ = 0, delay_ = 0, emitCarry_ = 0;
    size_t nextBurst_ = 0;
    bool playing_ = false, emitting_ = false, paused_ = false;
};

}  // namespace platform
