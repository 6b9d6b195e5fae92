/*
 * Lets a component be switched on and off and run routines, passing both on to the current engine,
 * which is told of a switch only while the owning object is active in the hierarchy.
 */
#include "core/Component.h"

#include "core/Engine.h"
#include "core/Log.h"

#include <typeinfo>

namespace eng {

Component::Component(const Component& other) : Object(other), enabled_(other.enabled_) {}

Component::~Component() = default;

std::uint32_t Component::ResolveTypeId() const {
    // typeid gives the most derived class, but during construction only the class being built, so
    // the id must not be resolved that early.
    typeId_ = detail::DynamicTypeId(typeid(*this));
    return typeId_;
}

Transform& Component::GetTransform() const { return gameObject_->GetTransform(); }

const std::string& Component::GetName() const { return gameObject_->GetName(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    detail::HierarchyChanged();
    if (gameObject_) gameObject_->GetTransform().ContentChanged();
    // Under an inactive object the new flag is stored, but nothing is awakened or deactivated.
    if (!gameObject_ || !gameObject_->ActiveInHierarchy()) return;
    if (enabled) {
        // Awake first when the object is waking up right now and has not reached this one yet.
        Engine::Current().Awaken(this);
    } else {
        Engine::Current().Deactivate(this);
    }
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!IsActiveAndEnabled()) {
        Log::Warning("Cannot start a routine on a component that is not active and enabled.", this);
        return {};
    }
    return Engine::Current().Routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle& handle) {
    if (handle.State()) Engine::Current().Routines().Stop(handle.State());
    // Cleared even when there was nothing to stop, so stopping the same handle twice is harmless.
    handle.Clear();
}

void Component::StopAllRoutines() { Engine::Current().Routines().StopAll(*this); }

}  // namespace eng
