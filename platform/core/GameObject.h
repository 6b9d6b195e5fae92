#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/Component.h"
#include "core/Transform.h"

namespace eng {

// Where an object lives: in the loaded scene, among the objects that survive scene loads, or in
// the template store (inert descriptions that are only ever copied).
enum class ObjectHome { Scene, Persistent, Template };

class GameObject final : public Object {
public:
    GameObject(std::string name, ObjectHome home);
    GameObject(const GameObject&) = delete;
    ~GameObject() override;

    const std::string& GetName() const override { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    int GetLayer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    // A free-form label ("MainCamera" marks the main camera).
    const std::string& GetTag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }

    ObjectHome Home() const { return home_; }
    bool IsTemplate() const { return home_ == ObjectHome::Template; }
    bool IsDestroyPending() const { return destroyPending_; }

    Transform& GetTransform() { return transform_; }
    const Transform& GetTransform() const { return transform_; }

    // Adds a component; on an active object it is awake and enabled before this returns.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        Attach(std::move(component));
        return raw;
    }
    Component* Attach(std::unique_ptr<Component> component);

    // Components in attachment order. A query by type (an interface too) returns the first match.
    // Like the objects themselves, components being destroyed stay visible until the frame ends.
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = ComponentCast<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
        return out;
    }
    // This object first, then its descendants depth first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_ && !IsTemplate()) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* child : transform_.Children())
            if (T* t = child->GetGameObject().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    // This object first, then its ancestors.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const {
        for (const Transform* t = &transform_; t; t = t->GetParent()) {
            const GameObject& o = t->GetGameObject();
            if (!includeInactive && !o.activeInHierarchy_ && !o.IsTemplate()) continue;
            if (T* found = o.GetComponent<T>()) return found;
        }
        return nullptr;
    }

    // The first object named exactly `name` among this object and all its descendants, inactive
    // ones included, depth first. Null for an empty or white-space name.
    GameObject* FindChild(std::string_view name);

    // Called by Transform when the parent changes.
    void OnParentChanged();
    int RootIndex() const;

private:
    friend class Engine;
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_ && !IsTemplate()) return;
        for (auto& c : components_)
            if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
        for (Transform* child : transform_.Children())
            child->GetGameObject().CollectInChildren(out, includeInactive);
    }
    // Brings activeInHierarchy up to date below this object, running the lifecycle calls.
    void RefreshActive();
    // Sets the new state of this object and its descendants whose state changes, parents first.
    void CollectActivityChanges(std::vector<std::pair<Ref<GameObject>, bool>>& changed);

    std::string name_;
    ObjectHome home_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyPending_ = false;
    bool dormant_ = false;  // being built or copied: no lifecycle calls yet
    int layer_ = 0;
    std::string tag_ = "Untagged";
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}

// The transform of a scene object or a component, or the transform itself; null for anything
// else (an asset) and for null.
Transform* TransformOf(Object* object);

}  // namespace eng
