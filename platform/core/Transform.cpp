/*
 * Keeps a tree of transforms whose stored pose is local to the parent, and works out world values
 * on demand. The world getters fill world_ from the parent's values and note each result with its
 * own bit in world_.valid, so later reads can skip the climb. The world setters convert into the
 * parent's space and pass the result to Write. Changes of parent or order edit the parent's
 * children_ list and then report the change.
 */
#include "core/Transform.h"

#include <algorithm>

#include "core/GameObject.h"
#include "core/TypeIds.h"

namespace eng {

const std::string& Transform::GetName() const { return owner_->GetName(); }

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    if (parent && parent->IsChildOf(*this)) return;  // would make a cycle
    // The world pose has to be read while the old parent is still linked; afterwards it would be
    // measured from the new one.
    const Vec3 worldPosition = Position();
    const Quat worldRotation = Rotation();
    const Vec3 worldScale = LossyScale();
    if (parent_) parent_->DetachChild(this);
    // The remembered world values were worked out through the old parent. If the world pose is not
    // to stay, the local values are kept and give a different world pose.
    ForgetWorld();
    parent_ = parent;
    if (parent_) {
        parent_->children_.push_back(this);
        parent_->ContentChanged();
    }
    if (worldPositionStays) {
        SetPositionAndRotation(worldPosition, worldRotation);
        const Vec3 parentScale = parent_ ? parent_->LossyScale() : Vec3(1.0f);
        // A world scale of 2 under a parent scale of 4 becomes a local 0.5. Where the parent's
        // scale is 0, the world scale is used as it is, to avoid dividing by zero.
        auto divide = [](float a, float b) { return b != 0.0f ? a / b : a; };
        Write(localScale_, Vec3(divide(worldScale.x, parentScale.x), divide(worldScale.y, parentScale.y),
                                divide(worldScale.z, parentScale.z)));
    }
    owner_->OnParentChanged();
}

// Keeps the order of the remaining children. The child's own parent_ is left alone; SetParent
// replaces it.
void Transform::DetachChild(Transform* child) {
    children_.erase(std::remove(children_.begin(), children_.end(), child), children_.end());
    ContentChanged();
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return owner_->RootIndex();
    auto& siblings = parent_->children_;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    // Clamped after the removal, when the list is one shorter: moving A in A, B, C to index 3
    // clamps to 2 and gives B, C, A. SetAsLastSibling relies on this.
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
    parent_->ContentChanged();
    detail::HierarchyChanged();
}

void Transform::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(parent_->ChildCount());
}

// The walk starts at this transform, so it counts as a child of itself; SetParent thereby also
// refuses to parent a transform to itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

Vec3 Transform::Position() const {
    if (!(world_.valid & PositionBit)) {
        world_.position = parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
        Remember(PositionBit);
    }
    return world_.position;
}

void Transform::SetPosition(Vec3 world) {
    Write(localPosition_, parent_ ? parent_->InverseTransformPoint(world) : world);
}

Quat Transform::Rotation() const {
    if (!(world_.valid & RotationBit)) {
        // The parent's rotation stands on the left, so the local one is applied first. SetRotation
        // undoes it with the parent's inverse on the same side.
        world_.rotation = parent_ ? parent_->Rotation() * localRotation_ : localRotation_;
        Remember(RotationBit);
    }
    return world_.rotation;
}

void Transform::SetRotation(Quat world) {
    // Normalized so that rounding in the product does not build up and leave a quaternion that is
    // no longer a pure rotation.
    Write(localRotation_, glm::normalize(parent_ ? glm::inverse(parent_->Rotation()) * world : world));
}

void Transform::SetPositionAndRotation(Vec3 position, Quat rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

Vec3 Transform::LossyScale() const {
    if (!(world_.valid & ScaleBit)) {
        // Multiplied axis by axis without regard to rotation, so a rotated child under an uneven
        // scale is described exactly only by the matrix.
        world_.scale = parent_ ? parent_->LossyScale() * localScale_ : localScale_;
        Remember(ScaleBit);
    }
    return world_.scale;
}

Mat4 Transform::LocalToWorldMatrix() const {
    if (!(world_.valid & MatrixBit)) {
        const Mat4 local = TRS(localPosition_, localRotation_, localScale_);
        world_.matrix = parent_ ? parent_->LocalToWorldMatrix() * local : local;
        Remember(MatrixBit);
    }
    return world_.matrix;
}

Mat4 Transform::WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }

// Scales, rotates, moves, then climbs to the parent. With scale 2, position (5, 0, 0), no rotation
// and no parent, (1, 0, 0) becomes (7, 0, 0).
Vec3 Transform::TransformPoint(Vec3 local) const {
    Vec3 p = localRotation_ * (local * localScale_) + localPosition_;
    return parent_ ? parent_->TransformPoint(p) : p;
}

// Undoes TransformPoint in reverse order, from the root down: (7, 0, 0) in that example goes back
// to (1, 0, 0). An axis with scale 0 cannot be undone and gives 0.
Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    Vec3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
    p = glm::inverse(localRotation_) * (p - localPosition_);
    auto divide = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
    return {divide(p.x, localScale_.x), divide(p.y, localScale_.y), divide(p.z, localScale_.z)};
}

// Applies rotation alone, so the length is kept; TransformVector applies scale too, and neither
// adds a position.
Vec3 Transform::TransformDirection(Vec3 local) const { return Rotation() * local; }

Vec3 Transform::InverseTransformDirection(Vec3 world) const { return glm::inverse(Rotation()) * world; }

Vec3 Transform::TransformVector(Vec3 local) const {
    Vec3 v = localRotation_ * (local * localScale_);
    return parent_ ? parent_->TransformVector(v) : v;
}

// Takes the ancestors' rotation and scale off first, then this transform's own; as with points, an
// axis with scale 0 gives 0.
Vec3 Transform::InverseTransformVector(Vec3 world) const {
    Vec3 v = parent_ ? parent_->InverseTransformVector(world) : world;
    v = glm::inverse(localRotation_) * v;
    auto divide = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
    return {divide(v.x, localScale_.x), divide(v.y, localScale_.y), divide(v.z, localScale_.z)};
}

}  // namespace eng
