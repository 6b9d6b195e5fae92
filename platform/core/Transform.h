#pragma once
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/Math.h"
#include "core/Object.h"
#include "core/TypeIds.h"

namespace eng {

class GameObject;

// Placement of a scene object in its parent's space, and its place in the hierarchy.
class Transform final : public Object {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;

    GameObject& GetGameObject() const { return *owner_; }
    const std::string& GetName() const override;

    // Hierarchy. Children keep their order; a new child goes last.
    Transform* GetParent() const { return parent_; }
    // worldPositionStays keeps the world placement; otherwise the local values are kept.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int ChildCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const { return children_[static_cast<std::size_t>(index)]; }
    const std::vector<Transform*>& Children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    // True for this transform itself and for every descendant of `ancestor`.
    bool IsChildOf(const Transform& ancestor) const;
    Transform& Root();

    // Local placement.
    Vec3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p) { Write(localPosition_, p); }
    Quat LocalRotation() const { return localRotation_; }
    void SetLocalRotation(Quat q) { Write(localRotation_, glm::normalize(q)); }
    Vec3 LocalEulerAngles() const { return eng::EulerAngles(localRotation_); }
    void SetLocalEulerAngles(Vec3 degrees) { Write(localRotation_, Euler(degrees)); }
    Vec3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vec3 s) { Write(localScale_, s); }
    // Counts changes of the local placement (writes of the same value do not count).
    std::uint32_t Version() const { return version_; }
    // Counts changes of what this object holds: components added, removed, enabled or disabled, its
    // activity, its children and their order, and marks from its UI parts. A pass that walked a
    // subtree knows by these (and Version()) whether walking it again would find anything new.
    std::uint32_t ContentVersion() const { return contentVersion_; }
    void ContentChanged() {
        ++contentVersion_;
        if (watched_) ++detail::watchedVersion;
    }
    // Marks the placement as read by a pass that polls for changes: from now on its changes also
    // bump detail::watchedVersion, so the pass knows at a glance that none of its placements moved.
    void Watch() const { watched_ = true; }
    // Sum of the versions up the chain of parents: changes when this placement or an ancestor's
    // does (a new parent is a hierarchy change; see detail::hierarchyVersion).
    std::uint64_t ChainVersion() const {
        std::uint64_t sum = 0;
        for (const Transform* t = this; t; t = t->parent_) sum += t->version_;
        return sum;
    }

    // World placement.
    Vec3 Position() const;
    void SetPosition(Vec3 world);
    Quat Rotation() const;
    void SetRotation(Quat world);
    Vec3 EulerAngles() const { return eng::EulerAngles(Rotation()); }
    void SetEulerAngles(Vec3 degrees) { SetRotation(Euler(degrees)); }
    void SetPositionAndRotation(Vec3 position, Quat rotation);
    // World scale as the product of the scales up the chain (exact without skew).
    Vec3 LossyScale() const;

    Mat4 LocalToWorldMatrix() const;
    Mat4 WorldToLocalMatrix() const;
    Vec3 TransformPoint(Vec3 local) const;          // position, rotation and scale
    Vec3 InverseTransformPoint(Vec3 world) const;
    Vec3 TransformDirection(Vec3 local) const;      // rotation only
    Vec3 InverseTransformDirection(Vec3 world) const;
    Vec3 TransformVector(Vec3 local) const;         // rotation and scale
    Vec3 InverseTransformVector(Vec3 world) const;

    Vec3 Forward() const { return Rotation() * VecForward; }
    Vec3 Right() const { return Rotation() * VecRight; }
    Vec3 Up() const { return Rotation() * VecUp; }

private:
    friend class GameObject;
    friend class Engine;
    void DetachChild(Transform* child);
    // Bitwise, so that a -0 written over a 0 still lands.
    template <class T>
    void Write(T& field, const T& value) {
        if (std::memcmp(&field, &value, sizeof(T)) == 0) return;
        field = value;
        ++version_;
        ++detail::placementVersion;
        if (watched_) ++detail::watchedVersion;
        ForgetWorld();
    }
    // World placement is cached per quantity and forgotten for the whole subtree on any change.
    // A node that holds (or has a descendant holding) a cached value is marked, and so are all
    // its ancestors, so forgetting stops at the first unmarked node.
    enum WorldBit : std::uint8_t { PositionBit = 1, RotationBit = 2, ScaleBit = 4, MatrixBit = 8 };
    void Remember(WorldBit bit) const {
        world_.valid |= bit;
        for (const Transform* t = this; t && !t->world_.marked; t = t->parent_) t->world_.marked = true;
    }
    void ForgetWorld() {
        if (!world_.marked) return;
        world_.valid = 0;
        world_.marked = false;
        for (Transform* child : children_) child->ForgetWorld();
    }

    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 localPosition_{0.0f};
    Quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 localScale_{1.0f};
    std::uint32_t version_ = 0;
    std::uint32_t contentVersion_ = 0;
    mutable bool watched_ = false;
    struct WorldCache {
        Mat4 matrix{1.0f};
        Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        Vec3 position{0.0f};
        Vec3 scale{1.0f};
        std::uint8_t valid = 0;  // WorldBits
        bool marked = false;     // this node or one below it holds a cached value
    };
    mutable WorldCache world_;
};

}  // namespace eng
