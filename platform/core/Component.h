#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "core/Object.h"
#include "core/Routine.h"
#include "core/TypeIds.h"

namespace eng {

class GameObject;
class Transform;

// Behaviour attached to a scene object. The engine calls, in this order:
//   Awake      once, when the component first exists on an active object;
//   OnEnable   each time it becomes active and enabled;
//   Start      once, before the component's first frame;
//   Update     every frame;  LateUpdate after every component's Update;
//   OnDisable  each time it stops being active and enabled (also before destruction);
//   OnDestroy  once, when it is destroyed (only if it was awake).
// Copying a component copies its settings; the lifecycle of the copy starts afresh.
class Component : public Object {
public:
    Component() = default;
    Component(const Component& other);
    Component& operator=(const Component&) = delete;
    ~Component() override;

    GameObject& GetGameObject() const { return *gameObject_; }
    Transform& GetTransform() const;
    const std::string& GetName() const override;

    bool IsEnabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, on an object that is active in the hierarchy, and awake.
    bool IsActiveAndEnabled() const { return enableCalled_; }

    // Starts a routine owned by this component; it runs up to its first wait before this returns.
    // Refused (with a warning) while the component is not active and enabled.
    RoutineHandle StartRoutine(Routine routine);
    // Stops the routine if it still runs and clears the handle.
    void StopRoutine(RoutineHandle& handle);
    void StopAllRoutines();

    template <class T>
    T* GetComponent() const;

    virtual std::unique_ptr<Component> Clone() const = 0;

    // The number of the component's concrete class (see detail::DynamicTypeId).
    std::uint32_t TypeId() const { return typeId_ ? typeId_ : ResolveTypeId(); }

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // Reached only by components that do not override them: the engine then stops calling.
    virtual void Update() { skipsUpdate_ = true; }
    virtual void LateUpdate() { skipsLateUpdate_ = true; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class GameObject;
    friend class Engine;
    std::uint32_t ResolveTypeId() const;

    GameObject* gameObject_ = nullptr;
    mutable std::uint32_t typeId_ = 0;
    bool enabled_ = true;
    bool awake_ = false;
    bool enableCalled_ = false;
    bool started_ = false;
    bool destroyPending_ = false;
    bool skipsUpdate_ = false;
    bool skipsLateUpdate_ = false;
    std::uint64_t registration_ = 0;  // the engine's count of registrations when this one registered
};

// The component as a T (a class or an interface it implements), or null. A dynamic_cast whose
// answer (the offset of the T part, or none) is remembered per concrete class: the layout of a
// class is the same for every object of it.
template <class T>
T* ComponentCast(Component* c) {
    if constexpr (std::is_base_of_v<T, Component>) {
        return c;
    } else {
        constexpr std::ptrdiff_t Unknown = PTRDIFF_MAX, None = PTRDIFF_MIN;
        static std::vector<std::ptrdiff_t> offsets;
        if (!c) return nullptr;
        const std::uint32_t id = c->TypeId();
        if (id >= offsets.size()) offsets.resize(id + 1, Unknown);
        std::ptrdiff_t& offset = offsets[id];
        if (offset == Unknown) {
            T* t = dynamic_cast<T*>(c);
            offset = t ? reinterpret_cast<const char*>(t) - reinterpret_cast<const char*>(c) : None;
        }
        return offset == None ? nullptr : reinterpret_cast<T*>(reinterpret_cast<char*>(c) + offset);
    }
}

// Base for concrete components: gives them cloning by copy.
//   class ShotGunState : public eng::ComponentBase<ShotGunState> { ... };
template <class Derived, class Base = Component>
class ComponentBase : public Base {
public:
    using Base::Base;
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

}  // namespace eng
