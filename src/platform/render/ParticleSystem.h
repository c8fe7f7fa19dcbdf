#pragma once
// Camera-facing billboard particles: emitted over time and in bursts for the system's
// duration (looping or once), then flying with their start speed under gravity until their
// lifetime ends. A system that plays on awake starts again whenever it is activated.
// Headless runs simulate the same; only the drawing is skipped.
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
    int particleCount() const { return static_cast<int>(particles_.size()); }
    // Seconds into the current cycle.
    float time() const { return time_; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void Collect(CameraPass& pass) override;
    void Deserialize(const Fields& f) override;

    struct Particle {
        Vec3 position, velocity;
        float age = 0, lifetime = 1, size = 1;
        Color color;
    };
    const std::vector<Particle>& particles() const { return particles_; }

private:
    void EmitOne();
    Vec3 scale() const;
    std::vector<Particle> particles_;
    float time_ = 0, delay_ = 0, emitCarry_ = 0;
    size_t nextBurst_ = 0;
    bool playing_ = false, emitting_ = false, paused_ = false;
};

}  // namespace platform
