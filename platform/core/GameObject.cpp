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
    raw->gameObject_ = this;
    components_.push_back(std::move(component));
    if (IsTemplate()) return raw;
    Engine& engine = Engine::Current();
    engine.Register(raw);
    if (activeInHierarchy_) engine.Awaken(raw);
    return raw;
}

void GameObject::RefreshActive() {
    const Transform* parent = transform_.GetParent();
    const bool parentActive = parent ? parent->GetGameObject().activeInHierarchy_ : true;
    const bool active = !IsTemplate() && !dormant_ && activeSelf_ && parentActive;
    if (active == activeInHierarchy_) return;
    activeInHierarchy_ = active;
    Engine& engine = Engine::Current();
    // Indexed loops: a callback may add components or children.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        if (activeInHierarchy_ != active) return;  // a callback switched us back
        if (active) {
            engine.Awaken(components_[i].get());
        } else {
            engine.Deactivate(components_[i].get());
        }
    }
    for (std::size_t i = 0; i < transform_.Children().size(); ++i)
        transform_.Children()[i]->GetGameObject().RefreshActive();
}

void GameObject::OnParentChanged() {
    Engine& engine = Engine::Current();
    if (const Transform* parent = transform_.GetParent(); parent && !IsTemplate())
        engine.SetHome(this, parent->GetGameObject().Home());
    engine.UpdateRootMembership(this);
    RefreshActive();
}

int GameObject::RootIndex() const {
    const auto& roots = Engine::Current().Roots();
    auto it = std::find(roots.begin(), roots.end(), this);
    return it == roots.end() ? 0 : static_cast<int>(it - roots.begin());
}

GameObject* GameObject::FindChild(std::string_view name) {
    if (IsNullOrWhiteSpace(name)) return nullptr;
    if (name_ == name) return this;
    for (Transform* child : transform_.Children())
        if (GameObject* found = child->GetGameObject().FindChild(name)) return found;
    return nullptr;
}

}  // namespace eng
