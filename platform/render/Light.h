#pragma once
#include "core/Component.h"
#include "core/Math.h"
#include "core/Transform.h"

namespace eng {

enum class LightType { Directional, Point, Spot };

// A light for the lit shaders. Directional and spot lights shine along the object's forward.
class Light final : public ComponentBase<Light> {
public:
    LightType type = LightType::Directional;
    Vec4 color{1.0f};
    float intensity = 1.0f;
    float range = 10.0f;      // point and spot
    float spotAngle = 30.0f;  // full cone angle in degrees

    Vec3 Direction() const { return GetTransform().Forward(); }

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace eng
