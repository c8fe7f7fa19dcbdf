#pragma once
// Engine layers: a camera draws the objects on the layers its mask holds.
namespace platform {

class GameObject;

// The layer of everything drawn on a canvas.
inline constexpr int kUILayer = 5;

// Puts the object and all its descendants, inactive ones included, on `layer`.
void SetLayerInTree(GameObject* root, int layer);

}  // namespace platform
