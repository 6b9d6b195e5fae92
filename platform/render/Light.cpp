/*
 * Lists the light with the current engine's render system while it is enabled.
 */
#include "render/Light.h"

#include "core/Engine.h"
#include "render/RenderSystem.h"

namespace eng {

void Light::OnEnable() { Engine::Current().GetSystem<RenderSystem>().Add(this); }

void Light::OnDisable() { Engine::Current().GetSystem<RenderSystem>().Remove(this); }

}  // namespace eng
