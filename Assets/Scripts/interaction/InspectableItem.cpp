/*
 * Gives a prop a hover outline and something for the pointer to hit. Awake() collects the
 * renderers, makes sure there is a collider and builds the outline materials if both shaders are
 * known; otherwise ApplyOutlineDefaults() or Configure() can build them later. SetHighlighted()
 * then adds those materials to the renderers' lists or takes them off again. The item owns the
 * materials it creates and destroys them in OnDestroy(). The static collider helpers do not depend
 * on an item and work for any game object.
 */
#include "interaction/InspectableItem.h"

#include <cmath>

#include "core/Bounds.h"
#include "core/Engine.h"
#include "core/Format.h"
#include "core/Log.h"
#include "core/Text.h"
#include "physics/BoxCollider.h"
#include "render/Material.h"
#include "render/MeshRenderer.h"

const std::array<eng::Vec4, InspectableItem::OutlineDirectionCount> InspectableItem::OutlineDirections = [] {
    std::array<eng::Vec4, OutlineDirectionCount> directions{};
    for (int k = 0; k < OutlineDirectionCount; ++k) {
        // The step is 360 / 16 = 22.5 degrees, turned into radians. For k = 2 that is 45 degrees,
        // giving about (0.707, 0.707, 0, 0).
        const double radians = k * 22.5 * 3.14159265358979323846 / 180.0;
        directions[static_cast<std::size_t>(k)] =
            eng::Vec4(static_cast<float>(std::cos(radians)), static_cast<float>(std::sin(radians)), 0.0f, 0.0f);
    }
    return directions;
}();

void InspectableItem::Awake() {
    // Run-time state never comes with a copy: a copied item builds its own outline.
    renderers.clear();
    originalMaterials.clear();
    outlineMaterials.clear();
    outlineMaskMaterial = nullptr;
    highlighted = false;

    // Both lists grow together: entry i of originalMaterials belongs to entry i of renderers, and
    // SetHighlighted() relies on it.
    for (eng::MeshRenderer* renderer : GetGameObject().GetComponentsInChildren<eng::MeshRenderer>()) {
        renderers.emplace_back(renderer);
        originalMaterials.push_back(GetBaseMaterials(renderer));
    }
    // The collider may be built from the renderers' bounds, so this has to come after they are
    // collected.
    if (ensureCollider) EnsureClickCollider();
    InitializeOutline();
}

// Takes the outline off the renderers, since a disabled item can no longer be hovered.
void InspectableItem::OnDisable() { SetHighlighted(false); }

void InspectableItem::OnDestroy() {
    for (eng::Ref<eng::Material>& material : outlineMaterials)
        if (material) eng::Destroy(material.Get());
    if (outlineMaskMaterial) eng::Destroy(outlineMaskMaterial.Get());
    // With the lists empty HasOutline() is false, so a later SetHighlighted() does nothing instead
    // of handing destroyed materials to a renderer.
    outlineMaterials.clear();
    outlineMaskMaterial = nullptr;
}

void InspectableItem::SetItemInfo(const std::string& itemDisplayName, const std::string& description) {
    displayName = itemDisplayName;
    itemDescription = description;
}

bool InspectableItem::HasOutline() const { return !outlineMaterials.empty() && outlineMaskMaterial; }

void InspectableItem::InitializeOutline() {
    // Both shaders are needed, and an existing outline is left alone, which lets several callers
    // try again freely. Colour and width are read here, so changing them later does not reach
    // materials already built.
    if (HasOutline() || !outlineShader || !outlineMaskShader) return;
    const std::string& objectName = GetGameObject().GetName();
    outlineMaterials.clear();
    for (int k = 0; k < OutlineDirectionCount; ++k) {
        eng::Material* material = eng::Material::Create(outlineShader, eng::Format("{0} Outline {1} (Runtime)", objectName, k));
        material->SetColor("_OutlineColor", outlineColor);
        material->SetFloat("_OutlineWidth", outlineWidth);
        material->SetVector("_OutlineDirection", OutlineDirections[static_cast<std::size_t>(k)]);
        outlineMaterials.emplace_back(material);
    }
    outlineMaskMaterial = eng::Material::Create(outlineMaskShader, objectName + " Outline Mask (Runtime)");
}

void InspectableItem::ApplyOutlineDefaults(const eng::Shader* defaultOutlineShader, const eng::Shader* defaultOutlineMaskShader) {
    if (!outlineShader) outlineShader = defaultOutlineShader;
    if (!outlineMaskShader) outlineMaskShader = defaultOutlineMaskShader;
    InitializeOutline();
}

void InspectableItem::Configure(const std::string& itemDisplayName, const eng::Shader* defaultOutlineShader,
                                const eng::Shader* defaultOutlineMaskShader) {
    if (!eng::IsNullOrWhiteSpace(itemDisplayName)) displayName = itemDisplayName;
    if (defaultOutlineShader) outlineShader = defaultOutlineShader;
    if (defaultOutlineMaskShader) outlineMaskShader = defaultOutlineMaskShader;
    InitializeOutline();
}

bool InspectableItem::IsOwnOutlineMaterial(const eng::Material* material) const {
    // An empty material slot is not an outline. Without this test it would equal an outline mask
    // that was not built yet, and GetBaseMaterials() would drop the slot and shift those behind
    // it.
    if (!material) return false;
    if (material == outlineMaskMaterial.Get()) return true;
    // Materials are compared by identity, so another item's outline, even from the same shader,
    // counts as a base material here.
    for (const eng::Ref<eng::Material>& outline : outlineMaterials)
        if (outline.Get() == material) return true;
    return false;
}

std::vector<eng::Ref<eng::Material>> InspectableItem::GetBaseMaterials(const eng::MeshRenderer* renderer) const {
    std::vector<eng::Ref<eng::Material>> base;
    if (!renderer) return base;
    for (const eng::Ref<eng::Material>& material : renderer->SharedMaterials())
        if (!IsOwnOutlineMaterial(material.Get())) base.push_back(material);
    return base;
}

void InspectableItem::SetHighlighted(bool visible) {
    // Without an outline the request is not remembered: highlighted stays false, and the same call
    // works once the outline has been built.
    if (visible == highlighted || !HasOutline()) return;
    highlighted = visible;
    for (std::size_t i = 0; i < renderers.size(); ++i) {
        eng::MeshRenderer* renderer = renderers[i].Get();
        if (!renderer) continue;
        // The base list is read from the renderer at each change, so a material swapped in during
        // the highlight survives its end.
        originalMaterials[i] = GetBaseMaterials(renderer);
        std::vector<eng::Ref<eng::Material>> materials = originalMaterials[i];
        if (visible) {
            // The mask goes in ahead of the outlines. A renderer with 2 base materials carries 2 +
            // 1 + 16 = 19 while highlighted and 2 again afterwards.
            materials.push_back(outlineMaskMaterial);
            materials.insert(materials.end(), outlineMaterials.begin(), outlineMaterials.end());
        }
        renderer->SetSharedMaterials(std::move(materials));
    }
}

void InspectableItem::EnsureClickCollider() {
    EnsureClickColliderFor(GetGameObject(), renderers, "Inspectable item has no renderer from which to create a click collider.", this);
}

void InspectableItem::EnsureClickColliderFor(eng::GameObject& owner, const std::vector<eng::Ref<eng::MeshRenderer>>& renderers,
                                             std::string_view warning, const eng::Object* context) {
    // One active collider is enough to do without a box, even if it was disabled until now.
    if (EnableActiveColliders(owner)) return;
    std::vector<eng::MeshRenderer*> live;
    for (const eng::Ref<eng::MeshRenderer>& renderer : renderers)
        if (renderer) live.push_back(renderer.Get());
    if (!AddClickCollider(owner, live)) eng::Log::Warning(warning, context);
}

bool InspectableItem::EnableActiveColliders(eng::GameObject& owner) {
    const std::vector<eng::Collider*> colliders = owner.GetComponentsInChildren<eng::Collider>();
    for (eng::Collider* collider : colliders) collider->SetEnabled(true);
    return !colliders.empty();
}

eng::BoxCollider* InspectableItem::AddClickCollider(eng::GameObject& owner, const std::vector<eng::MeshRenderer*>& sources) {
    if (sources.empty()) return nullptr;
    // The bounds start from the first renderer, not from an empty box at the origin, which would
    // stretch the result to include the origin.
    eng::Bounds world = sources.front()->WorldBounds();
    for (std::size_t i = 1; i < sources.size(); ++i) world.Encapsulate(sources[i]->WorldBounds());

    const eng::Transform& transform = owner.GetTransform();
    // Starts as a point at the centre and grows with each corner below.
    eng::Bounds local(transform.InverseTransformPoint(world.center), eng::Vec3(0.0f));
    // All eight corners are converted, because a turned owner sees the world box at an angle. With
    // extents of 1 and an unscaled owner turned 45 degrees about y, the local box is about 2.83
    // wide in x and z and 2 in y.
    for (int corner = 0; corner < 8; ++corner) {
        // Each bit of the corner number picks a side on one axis: corner 5, binary 101, gives (1,
        // -1, 1).
        const eng::Vec3 sign(corner & 1 ? 1.0f : -1.0f, corner & 2 ? 1.0f : -1.0f, corner & 4 ? 1.0f : -1.0f);
        local.Encapsulate(transform.InverseTransformPoint(world.center + sign * world.extents));
    }
    auto* collider = owner.AddComponent<eng::BoxCollider>();
    collider->center = local.center;
    collider->size = local.Size();
    return collider;
}
