#pragma once
#include "core/Component.h"
#include "core/Math.h"

namespace eng {

// Draws the graphic on the same object four more times behind itself, shifted by effectDistance
// towards each diagonal, in one colour. Enabling and disabling the component switches it.
class Outline final : public ComponentBase<Outline> {
public:
    Vec4 effectColor{0.0f, 0.0f, 0.0f, 0.5f};
    Vec2 effectDistance{1.0f, -1.0f};
};

}  // namespace eng
