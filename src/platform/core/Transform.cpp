/*
 * Computes world poses from local ones on demand and moves objects about the hierarchy. A change
 * goes through Moved(), which takes the transform off its parent's list and marks it and its
 * listed descendants; a later read calls Refresh(), which brings the ancestors up to date first
 * and lists the transform again. So an up-to-date transform has only up-to-date ancestors, and a
 * marked one has no listed children.
 */
#include "platform/core/Transform.h"

#include <algorithm>
#include <string_view>

#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"

namespace platform {

Transform* Transform::parent() const {
    GameObject* p = gameObject()->parent();
    return p ? p->transform() : nullptr;
}

Transform::~Transform() {
    // The parent's list would keep a dangling pointer otherwise; a marked transform is in no list.
    if (!worldDirty_) Unlist();
}

void Transform::MarkSubtree() {
    worldDirty_ = true;
    inverseDirty_ = true;
    ++poseRevision_;
    // Children are marked directly, not through Moved(), whose Unlist() would edit this list
    // during the loop; one clear() afterwards removes them all.
    for (Transform* child : cleanChildren_)
        child->MarkSubtree();
    cleanChildren_.clear();
}

// The list's order means nothing: the last entry takes this one's place.
void Transform::Unlist() {
    Transform* p = parent();
    if (!p) return;
    Transform* last = p->cleanChildren_.back();
    // Removing A from [A, B, C] gives [C, B], and C's listedAt_ becomes 0.
    p->cleanChildren_[listedAt_] = last;
    last->listedAt_ = listedAt_;
    p->cleanChildren_.pop_back();
}

void Transform::Refresh() const {
    Mat4 local = Mat4::TRS(localPosition_, localRotation_, localScale_);
    if (const Transform* p = parent()) {
        // Reading the parent's matrix first brings the parent up to date. Were this child listed
        // under a marked parent, the parent's next Moved() would return early and leave the child
        // stale.
        world_ = p->localToWorldMatrix() * local;
        worldRotation_ = (p->rotation() * localRotation_).normalized();
        worldScale_ = Vec3::Scale(p->lossyScale(), localScale_);
        listedAt_ = p->cleanChildren_.size();
        p->cleanChildren_.push_back(const_cast<Transform*>(this));
    } else {
        world_ = local;
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
    }
    worldDirty_ = false;
}

const Mat4& Transform::localToWorldMatrix() const {
    if (worldDirty_) Refresh();
    return world_;
}

const Mat4& Transform::worldToLocalMatrix() const {
    if (worldDirty_ || inverseDirty_) {
        worldInverse_ = localToWorldMatrix().inverse();
        inverseDirty_ = false;
    }
    return worldInverse_;
}

Vec3 Transform::position() const {
    // Needs only the parent's matrix, so reading a position does not refresh this transform's own
    // pose.
    Transform* p = parent();
    return p ? p->TransformPoint(localPosition_) : localPosition_;
}

void Transform::set_position(Vec3 pos) {
    Transform* p = parent();
    SetLocalPosition(p ? p->InverseTransformPoint(pos) : pos);
}

// A root's world rotation and scale are its own: no matrix needs making for them.
Quat Transform::rotation() const {
    if (!gameObject()->parent()) return localRotation_;
    if (worldDirty_) Refresh();
    return worldRotation_;
}

void Transform::set_rotation(Quat q) {
    Transform* p = parent();
    // World rotation is parent times local, so the parent's inverse goes on the left.
    SetLocalRotation(p ? (p->rotation().inverse() * q).normalized() : q.normalized());
}

Vec3 Transform::lossyScale() const {
    if (!gameObject()->parent()) return localScale_;
    if (worldDirty_) Refresh();
    return worldScale_;
}

void Transform::Translate(Vec3 delta, bool worldSpace) {
    // A local delta is turned but not scaled: (1, 0, 0) moves one world unit even at scale 2.
    set_position(position() + (worldSpace ? delta : TransformDirection(delta)));
}

void Transform::Rotate(Vec3 e, bool worldSpace) {
    Quat r = Quat::Euler(e);
    if (worldSpace) {
        set_rotation(r * rotation());
    } else {
        SetLocalRotation((localRotation_ * r).normalized());
    }
}

void Transform::LookAt(Vec3 worldPoint, Vec3 up) {
    Vec3 dir = worldPoint - position();
    // Closer than about 1e-6 units there is no usable direction, so the rotation stays.
    if (dir.sqrMagnitude() < 1e-12f) return;
    set_rotation(Quat::LookRotation(dir, up));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    GameObject* self = gameObject();
    GameObject* target = newParent ? newParent->gameObject() : nullptr;
    if (target == self->parent()) return;
    for (GameObject* g = target; g; g = g->parent())
        if (g == self) return;  // a parent cannot move under its own child
    // The world pose has to be read while the old parent is still linked.
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = lossyScale();

    Scene::Touch();
    Engine::Get().lists().TreeChanged();
    Moved();  // out of the old parent's list of up-to-date children
    std::unique_ptr<GameObject> owned;
    Scene& scene = Engine::Get().scene();
    if (GameObject* old = self->parent()) {
        auto& list = old->children_;
        auto it = std::find_if(list.begin(), list.end(), [&](auto& c) { return c.get() == self; });
        // Ownership is taken out before the erase, since erasing a slot that still owned the
        // object would destroy it.
        owned = std::move(*it);
        list.erase(it);
    } else {
        owned = scene.DetachRoot(self);
    }
    self->parent_ = target;
    Moved();
    if (target) {
        target->children_.push_back(std::move(owned));
        self->persistent_ = false;
    } else {
        scene.AddRoot(std::move(owned));
    }
    if (worldPositionStays) {
        set_position(wp);
        set_rotation(wr);
        Vec3 ps = newParent ? newParent->lossyScale() : Vec3::one();
        // World scale 6 under a parent of scale 2 gives local 3. On an axis where the parent's
        // scale is almost zero, the world value is kept instead of dividing.
        auto div = [](float a, float b) { return std::fabs(b) > 1e-8f ? a / b : a; };
        localScale_ = {div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)};
        // The scale was written directly, without its setter, so the pose is marked here.
        Moved();
    }
    self->RefreshActive(target ? target->activeInHierarchy() : true);
}

int Transform::childCount() const {
    return static_cast<int>(gameObject()->children().size());
}

Transform* Transform::GetChild(int index) const {
    auto& c = gameObject()->children();
    if (index < 0 || index >= static_cast<int>(c.size())) return nullptr;
    return c[index]->transform();
}

// The names are compared in place: an animation looks its targets up every frame.
Transform* Transform::Find(const std::string& path) const {
    Transform* cur = const_cast<Transform*>(this);
    std::string_view rest = path;
    for (;;) {
        size_t slash = rest.find('/');
        std::string_view part = rest.substr(0, slash);
        Transform* next = nullptr;
        for (auto& child : cur->gameObject()->children()) {
            // Each level takes the first living child of that name and never goes back to try a
            // later namesake. For "a/b" it matches "a", then searches that child for "b".
            if (!child->IsDestroyed() && child->name() == part) {
                next = child->transform();
                break;
            }
        }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) return cur;
        rest.remove_prefix(slash + 1);
    }
}

int Transform::GetSiblingIndex() const {
    GameObject* self = gameObject();
    if (GameObject* p = self->parent()) {
        auto& c = p->children();
        for (size_t i = 0; i < c.size(); ++i)
            if (c[i].get() == self) return static_cast<int>(i);
        return 0;
    }
    return Engine::Get().scene().IndexOf(self);
}

void Transform::SetSiblingIndex(int index) {
    GameObject* self = gameObject();
    GameObject* p = self->parent();
    auto& list = p ? p->children_
                   : (self->persistent() ? Engine::Get().scene().persistentRoots()
                                         : Engine::Get().scene().roots());
    auto it = std::find_if(list.begin(), list.end(), [&](auto& c) { return c.get() == self; });
    if (it == list.end()) return;
    Scene::Touch();
    Engine::Get().lists().TreeChanged();
    auto owned = std::move(*it);
    list.erase(it);
    // The index counts places after removal: in [A, B, C], moving A to 1 gives [B, A, C], and to 2
    // or more gives [B, C, A].
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, std::move(owned));
}

void Transform::SetAsLastSibling() {
    // Relies on the clamp in SetSiblingIndex to turn this into the end of the list.
    SetSiblingIndex(1 << 30);
}
void Transform::SetAsFirstSibling() {
    SetSiblingIndex(0);
}

bool Transform::IsChildOf(const Transform* other) const {
    // The walk starts at this transform, so it counts as its own child; a null `other` gives
    // false.
    for (const Transform* t = this; t; t = t->parent())
        if (t == other) return true;
    return false;
}

Transform* Transform::root() const {
    Transform* t = const_cast<Transform*>(this);
    while (Transform* p = t->parent())
        t = p;
    return t;
}

void Transform::Deserialize(const Fields& f) {
    f.Get("position", localPosition_);
    Vec3 euler;
    if (f.Get("rotation", euler)) localRotation_ = Quat::Euler(euler);
    f.Get("scale", localScale_);
    // The fields above are written without their setters, so one call marks the pose for all
    // three.
    Moved();
}

}  // namespace platform
