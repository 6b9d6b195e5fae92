/*
 * Keeps an object's active state, components and place in the hierarchy in step with the engine.
 * SetActive and OnParentChanged both lead to RefreshActive, which has CollectActivityChanges store
 * the new state through the subtree and then awakens or deactivates the components of the objects
 * that changed. Attach does the same for a single new component. Templates never become active
 * here.
 */
#include "core/GameObject.h"

#include <algorithm>

#include "core/Engine.h"
#include "core/Text.h"

namespace eng {

GameObject::GameObject(std::string name, ObjectHome home)
    : name_(std::move(name)), home_(home), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActive();
}

Component* GameObject::Attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    // Set before Register and Awaken, so the component already knows its object when they run.
    raw->gameObject_ = this;
    raw->TypeId();
    components_.push_back(std::move(component));
    transform_.ContentChanged();
    detail::HierarchyChanged();
    if (IsTemplate()) return raw;
    Engine& engine = Engine::Current();
    engine.Register(raw);
    // On an inactive object the awakening is left to RefreshActive, once the object becomes
    // active.
    if (activeInHierarchy_) engine.Awaken(raw);
    return raw;
}

void GameObject::RefreshActive() {
    // The whole subtree takes its new state before any callback runs, so that a component waking
    // up finds the children below it already active (a prop's Awake collecting its renderers).
    std::vector<std::pair<Ref<GameObject>, bool>> changed;
    CollectActivityChanges(changed);
    // Empty when the effective state stays the same, as when a child is switched on under an
    // inactive parent.
    if (changed.empty()) return;
    detail::HierarchyChanged();
    // An object switched on or off changes what it and its parent hold.
    for (const auto& change : changed) {
        Transform& t = change.first->transform_;
        t.ContentChanged();
        if (Transform* parent = t.GetParent()) parent->ContentChanged();
    }
    Engine& engine = Engine::Current();
    // Indexed loops: a callback may add components or children.
    for (auto& [ref, active] : changed) {
        // Null when a callback of an earlier object in the list destroyed this one; its components
        // are then skipped.
        GameObject* go = ref.Get();
        for (std::size_t i = 0; go && i < go->components_.size(); ++i) {
            if (go->activeInHierarchy_ != active) break;  // a callback switched it back
            if (active) {
                engine.Awaken(go->components_[i].get());
            } else {
                engine.Deactivate(go->components_[i].get());
            }
        }
    }
}

void GameObject::CollectActivityChanges(std::vector<std::pair<Ref<GameObject>, bool>>& changed) {
    const Transform* parent = transform_.GetParent();
    const bool parentActive = parent ? parent->GetGameObject().activeInHierarchy_ : true;
    const bool active = !IsTemplate() && !dormant_ && activeSelf_ && parentActive;
    // Descendants see their ancestors only through this flag, so an unchanged object ends the walk
    // down this branch.
    if (active == activeInHierarchy_) return;
    // Must be stored before the recursion, because each child reads its parent's flag.
    activeInHierarchy_ = active;
    changed.emplace_back(this, active);
    for (Transform* child : transform_.Children()) child->GetGameObject().CollectActivityChanges(changed);
}

void GameObject::OnParentChanged() {
    detail::HierarchyChanged();
    transform_.ContentChanged();  // the parents it hangs under are others
    Engine& engine = Engine::Current();
    // An object placed under a parent takes over that parent's home; without a parent no home is
    // set here.
    if (const Transform* parent = transform_.GetParent(); parent && !IsTemplate())
        engine.SetHome(this, parent->GetGameObject().Home());
    engine.UpdateRootMembership(this);
    RefreshActive();
}

int GameObject::RootIndex() const {
    const auto& roots = Engine::Current().Roots();
    auto it = std::find(roots.begin(), roots.end(), this);
    // An object that is not among the roots gives 0, the same as the first root.
    return it == roots.end() ? 0 : static_cast<int>(it - roots.begin());
}

GameObject* GameObject::FindChild(std::string_view name) {
    if (IsNullOrWhiteSpace(name)) return nullptr;
    if (name_ == name) return this;
    for (Transform* child : transform_.Children())
        if (GameObject* found = child->GetGameObject().FindChild(name)) return found;
    return nullptr;
}

Transform* TransformOf(Object* object) {
    // A dynamic_cast of null gives null, so a null object falls through to the last return.
    if (auto* transform = dynamic_cast<Transform*>(object)) return transform;
    if (auto* go = dynamic_cast<GameObject*>(object)) return &go->GetTransform();
    if (auto* component = dynamic_cast<Component*>(object)) return &component->GetTransform();
    return nullptr;
}

}  // namespace eng
