/*
 * Lists the body with the current engine's physics system while it is enabled, and has both
 * velocity setters clear the sleep flag and the still timer.
 */
#include "physics/Rigidbody.h"

#include "core/Engine.h"
#include "physics/PhysicsSystem.h"

namespace eng {

void Rigidbody::SetVelocity(Vec3 velocity) {
    motion_.velocity = velocity;
    WakeUp();
}

void Rigidbody::SetAngularVelocity(Vec3 velocity) {
    motion_.angularVelocity = velocity;
    WakeUp();
}

void Rigidbody::WakeUp() {
    motion_.sleeping = false;
    motion_.stillSeconds = 0.0f;
}

void Rigidbody::OnEnable() { Engine::Current().GetSystem<PhysicsSystem>().Add(this); }

void Rigidbody::OnDisable() { Engine::Current().GetSystem<PhysicsSystem>().Remove(this); }

}  // namespace eng
