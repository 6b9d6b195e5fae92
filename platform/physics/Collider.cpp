#include "physics/Collider.h"

#include "core/Engine.h"
#include "physics/PhysicsSystem.h"
#include "physics/Rigidbody.h"

namespace eng {

Rigidbody* Collider::AttachedRigidbody() const {
    if (bodyAboveVersion_ != detail::hierarchyVersion) {
        bodyAbove_ = GetGameObject().GetComponentInParent<Rigidbody>();
        bodyAboveVersion_ = detail::hierarchyVersion;
    }
    Rigidbody* body = bodyAbove_;
    return body && body->IsActiveAndEnabled() ? body : nullptr;
}

void Collider::OnEnable() { Engine::Current().GetSystem<PhysicsSystem>().Add(this); }

void Collider::OnDisable() { Engine::Current().GetSystem<PhysicsSystem>().Remove(this); }

}  // namespace eng
