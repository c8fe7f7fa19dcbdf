#pragma once
// Draws a mesh with a material: the MeshFilter's mesh on the same object, or its own.
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"

namespace platform {

class MeshFilter : public Component {
public:
    Ref<Mesh> mesh;
    // "mesh": a built-in shape name ("Sphere", "Cube", ...) or an OBJ asset path.
    void Deserialize(const Fields& f) override;
};

class MeshRenderer : public Renderer {
public:
    // Used when the object has no MeshFilter.
    Ref<Mesh> mesh;
    Mesh* activeMesh() const;
    void Collect(CameraPass& pass) override;
    void Deserialize(const Fields& f) override;
};

// A soft dark disc on the ground under the object, standing in for a shadow (drawn by
// every camera that sees the object's layer).
class BlobShadow : public Component {
public:
    float size = 1;  // diameter in world units at scale 1
    float opacity = 0.45f;
    float groundY = 0;  // world height of the ground it lies on
    // Shrinks and fades as the object rises; nothing is drawn below the ground.
    float fadeHeight = 6;
    void Collect(CameraPass& pass) const;
    void Deserialize(const Fields& f) override;
    // A soft round spot, black (shadows) or white (particles).
    static Texture2D* DiscTexture(Color tint);
};

Mesh* ReadMeshField(const Fields& f, const char* key);

}  // namespace platform
