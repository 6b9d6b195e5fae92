/*
 * Multiplies each frame's small turn on the right, so it goes about the object's own axes.
 */
#include "sandbox/Spinner.h"

#include "core/Engine.h"
#include "core/Transform.h"

void Spinner::Update() {
    eng::Transform& t = GetTransform();
    t.SetLocalRotation(t.LocalRotation() * eng::Euler(degreesPerSecond * eng::Time::DeltaTime()));
}
