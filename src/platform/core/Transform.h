#pragma once
// Position, rotation and scale of a GameObject relative to its parent. The world matrix,
// rotation and scale are kept and recomputed only after this transform or one above it
// changed (a change marks the whole subtree; a subtree already marked stops the walk).
// Each transform lists its children whose pose is up to date, so that the walk visits
// only those and not the children nobody has read since the last change.
#include <cstring>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

class Transform : public Component {
public:
    ~Transform() override;

    Vec3 localPosition() const { return localPosition_; }
    void set_localPosition(Vec3 p) { SetLocalPosition(p); }
    Quat localRotation() const { return localRotation_; }
    void set_localRotation(Quat q) { SetLocalRotation(q.normalized()); }
    Vec3 localScale() const { return localScale_; }
    void set_localScale(Vec3 s) {
        if (Same(s, localScale_)) return;
        localScale_ = s;
        Moved();
    }
    Vec3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void set_localEulerAngles(Vec3 e) { SetLocalRotation(Quat::Euler(e)); }

    Vec3 position() const;
    void set_position(Vec3 p);
    Quat rotation() const;
    void set_rotation(Quat q);
    Vec3 eulerAngles() const { return rotation().eulerAngles(); }
    void set_eulerAngles(Vec3 e) { set_rotation(Quat::Euler(e)); }
    Vec3 lossyScale() const;

    Vec3 forward() const { return rotation() * Vec3::forward(); }
    Vec3 right() const { return rotation() * Vec3::right(); }
    Vec3 up() const { return rotation() * Vec3::up(); }

    const Mat4& localToWorldMatrix() const;
    const Mat4& worldToLocalMatrix() const;
    Vec3 TransformPoint(Vec3 p) const { return localToWorldMatrix().MultiplyPoint3x4(p); }
    Vec3 InverseTransformPoint(Vec3 p) const { return worldToLocalMatrix().MultiplyPoint3x4(p); }
    Vec3 TransformDirection(Vec3 d) const { return rotation() * d; }
    Vec3 InverseTransformDirection(Vec3 d) const { return rotation().inverse() * d; }

    void Translate(Vec3 delta, bool worldSpace = false);
    void Rotate(Vec3 eulerDegrees, bool worldSpace = false);
    void LookAt(Vec3 worldPoint, Vec3 up = Vec3::up());

    // Changes whenever the world pose of this transform may have changed (it or one above
    // it moved): a reader that saw the same number before can skip reading the pose.
    uint32_t poseRevision() const {
        if (worldDirty_) Refresh();
        return poseRevision_;
    }

    Transform* parent() const;
    // Moves this object under `parent` (nullptr: a scene root). worldPositionStays keeps the
    // world position, rotation and scale as they were.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const;
    Transform* GetChild(int index) const;
    // Child by name, or by a path of names separated by '/'.
    Transform* Find(const std::string& path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    bool IsChildOf(const Transform* other) const;
    Transform* root() const;

    void Deserialize(const Fields& fields) override;

private:
    // Bit for bit, so that a value written again as it was (an animation holding its pose,
    // a drive already facing its way) leaves the cached pose, and the subtree's, in place.
    template <typename T>
    static bool Same(const T& a, const T& b) {
        return std::memcmp(&a, &b, sizeof(T)) == 0;
    }
    void SetLocalPosition(Vec3 p) {
        if (Same(p, localPosition_)) return;
        localPosition_ = p;
        Moved();
    }
    void SetLocalRotation(Quat q) {
        if (Same(q, localRotation_)) return;
        localRotation_ = q;
        Moved();
    }
    void Moved() {
        if (worldDirty_) return;
        Unlist();
        MarkSubtree();
    }
    // Called while up to date: marks this transform and its up-to-date descendants.
    void MarkSubtree();
    // Leaves the parent's list of up-to-date children (called while still in it).
    void Unlist();
    void Refresh() const;

    // What a pose's refresh and a change's walk read come first, close together; the
    // inverse, asked for far less often, last.
    Vec3 localPosition_{};
    Quat localRotation_{};
    Vec3 localScale_{1, 1, 1};
    mutable bool worldDirty_ = true;
    mutable bool inverseDirty_ = true;
    // Counted when the pose is marked out of date; a reader of poseRevision() leaves it
    // up to date, so the next change anywhere above marks it (and counts) again.
    uint32_t poseRevision_ = 0;
    // The world pose, computed as parent's times local, exactly as without the cache.
    mutable Mat4 world_;
    mutable Quat worldRotation_;
    mutable Vec3 worldScale_;
    // The children up to date: each joined when it was recomputed, and leaves when marked.
    mutable std::vector<Transform*> cleanChildren_;
    mutable size_t listedAt_ = 0;  // this one's place in the parent's list while in it
    mutable Mat4 worldInverse_;
};

}  // namespace platform
