/*
 * Puts a whole object tree on one layer by depth-first recursion, parent before children.
 */
#include "platform/core/Layers.h"

#include "platform/core/GameObject.h"

namespace platform {

void SetLayerInTree(GameObject* root, int layer) {
    if (!root) return;
    root->set_layer(layer);
    for (auto& child : root->children())
        SetLayerInTree(child.get(), layer);
}

}  // namespace platform
