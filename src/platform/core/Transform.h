#pragma once
// Position, rotation and scale of a GameObject relative to its parent.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

class Transform : public Component {
public:
    Vec3 localPosition() const { return localPosition_; }
    void set_localPosition(Vec3 p) { localPosition_ = p; }
    Quat localRotation() const { return localRotation_; }
    void set_localRotation(Quat q) { localRotation_ = q.normalized(); }
    Vec3 localScale() const { return localScale_; }
    void set_localScale(Vec3 s) { localScale_ = s; }
    Vec3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void set_localEulerAngles(Vec3 e) { localRotation_ = Quat::Euler(e); }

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

    Mat4 localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }
    Vec3 TransformPoint(Vec3 p) const { return localToWorldMatrix().MultiplyPoint3x4(p); }
    Vec3 InverseTransformPoint(Vec3 p) const { return worldToLocalMatrix().MultiplyPoint3x4(p); }
    Vec3 TransformDirection(Vec3 d) const { return rotation() * d; }
    Vec3 InverseTransformDirection(Vec3 d) const { return rotation().inverse() * d; }

    void Translate(Vec3 delta, bool worldSpace = false);
    void Rotate(Vec3 eulerDegrees, bool worldSpace = false);
    void LookAt(Vec3 worldPoint, Vec3 up = Vec3::up());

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
    Vec3 localPosition_{};
    Quat localRotation_{};
    Vec3 localScale_{1, 1, 1};
};

}  // namespace platform
