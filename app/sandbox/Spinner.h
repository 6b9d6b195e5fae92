#pragma once
#include "core/Component.h"
#include "core/Math.h"

// Turns its object at a steady rate on game time.
class Spinner final : public eng::ComponentBase<Spinner> {
public:
    eng::Vec3 degreesPerSecond{0.0f, 45.0f, 0.0f};  // about the local x, y and z axes

protected:
    void Update() override;
};
