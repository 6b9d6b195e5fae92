/*
 * Translates between layer names and numbers through the current engine's PhysicsSystem, which
 * holds the names, and builds masks from names.
 */
#include "physics/LayerMask.h"

#include "core/Engine.h"
#include "physics/PhysicsSystem.h"

namespace eng {

int LayerMask::NameToLayer(std::string_view name) { return Engine::Current().GetSystem<PhysicsSystem>().LayerIndex(name); }

const std::string& LayerMask::LayerToName(int layer) {
    return Engine::Current().GetSystem<PhysicsSystem>().LayerName(layer);
}

void LayerMask::SetLayerName(int layer, std::string name) {
    Engine::Current().GetSystem<PhysicsSystem>().SetLayerName(layer, std::move(name));
}

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    LayerMask mask = Nothing();
    // An unknown name gives -1, which With ignores, so a list of unknown names yields the empty
    // mask.
    for (std::string_view name : names) mask = mask.With(NameToLayer(name));
    return mask;
}

}  // namespace eng
