#pragma once
// Base of the shapes the physics world collides. A collider belongs to the nearest
// Rigidbody on its object or above it (attachedRigidbody); without one it is static scene
// geometry. Enabling, disabling or changing a collider rebuilds its body's shape before
// the next step. Sizes follow the object's world scale. A collider's place on its body is
// taken when the body's shape is built: moving a child collider's object relative to its
// body takes effect when a collider of that body changes or the body's scale does.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

class btCollisionShape;

namespace platform {

class Rigidbody;

// World-space triangles (for the navigation mesh builder).
struct TriangleSoup {
    std::vector<Vec3> vertices;
    std::vector<int> indices;  // three per triangle
    void Add(Vec3 a, Vec3 b, Vec3 c);
};

class Collider : public Component {
public:
    bool isTrigger() const { return isTrigger_; }
    void set_isTrigger(bool t);
    Vec3 center() const { return center_; }
    void set_center(Vec3 c);
    // The body this collider is part of, nullptr for static geometry.
    Rigidbody* attachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;
    void Deserialize(const Fields& fields) override;

    // Physics use: the Bullet shape for this collider at the given world scale, centred on
    // the collider's own origin (center is applied by the compound).
    virtual std::unique_ptr<btCollisionShape> CreateShape(Vec3 scale) const = 0;
    // Navigation use: this collider's surface as world-space triangles.
    virtual void AppendTriangles(TriangleSoup& out) const = 0;

protected:
    // Asks the world to rebuild this collider's body before the next step.
    void Changed();
    // World transform of the collider's centre (scale included) for AppendTriangles.
    Mat4 ShapeToWorld() const;

private:
    friend class PhysicsWorld;
    bool isTrigger_ = false;
    Vec3 center_;
    bool registered_ = false;
    uint32_t physicsId_ = 0;  // stable across body rebuilds, for contact pairs
};

class SphereCollider : public Collider {
public:
    float radius() const { return radius_; }
    void set_radius(float r);
    void Deserialize(const Fields& fields) override;
    std::unique_ptr<btCollisionShape> CreateShape(Vec3 scale) const override;
    void AppendTriangles(TriangleSoup& out) const override;

private:
    float radius_ = 0.5f;
};

class BoxCollider : public Collider {
public:
    Vec3 size() const { return size_; }
    void set_size(Vec3 s);
    void Deserialize(const Fields& fields) override;
    std::unique_ptr<btCollisionShape> CreateShape(Vec3 scale) const override;
    void AppendTriangles(TriangleSoup& out) const override;

private:
    Vec3 size_{1, 1, 1};
};

// Upright (local y) capsule: `height` includes both caps.
class CapsuleCollider : public Collider {
public:
    float radius() const { return radius_; }
    void set_radius(float r);
    float height() const { return height_; }
    void set_height(float h);
    void Deserialize(const Fields& fields) override;
    std::unique_ptr<btCollisionShape> CreateShape(Vec3 scale) const override;
    void AppendTriangles(TriangleSoup& out) const override;

private:
    float radius_ = 0.5f;
    float height_ = 2;
};

}  // namespace platform
