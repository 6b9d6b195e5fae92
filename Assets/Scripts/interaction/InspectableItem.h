#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "interaction/InteractionCapabilities.h"
#include "core/GameObject.h"

namespace eng {
class BoxCollider;
class Material;
class MeshRenderer;
class Shader;
}  // namespace eng

// A 3D prop with a name and a description, outlined while the pointer is over it. The outline is
// a mask material followed by sixteen outline materials, one per direction, appended to every
// renderer of the item while it is highlighted.
class InspectableItem : public eng::ComponentBase<InspectableItem>, public IHoverableTarget {
public:
    static constexpr int OutlineDirectionCount = 16;
    // Entry k points at k × 22.5 degrees, counter-clockwise from +x.
    static const std::array<eng::Vec4, OutlineDirectionCount> OutlineDirections;

    // Authored settings.
    std::string displayName = "Inspectable Item";
    std::string itemDescription;
    const eng::Shader* outlineShader = nullptr;
    const eng::Shader* outlineMaskShader = nullptr;
    eng::Vec4 outlineColor{1.0f, 0.55f, 0.08f, 1.0f};
    float outlineWidth = 0.008f;  // 0.0005 to 0.05
    bool ensureCollider = true;

    // IHoverableTarget
    std::string DisplayName() const override { return displayName; }
    eng::Object* Owner() override { return this; }
    bool CanHover() const override { return IsEnabled(); }
    void SetHovered(bool hovered) override { SetHighlighted(hovered); }

    const std::string& ItemName() const { return displayName; }
    const std::string& ItemDescription() const { return itemDescription; }
    void SetItemInfo(const std::string& itemDisplayName, const std::string& description);
    void SetDisplayName(const std::string& itemDisplayName) { displayName = itemDisplayName; }
    void SetItemDescription(const std::string& description) { itemDescription = description; }

    bool IsHighlighted() const { return highlighted; }
    bool HasOutline() const;
    void SetHighlighted(bool visible);
    // Fills in only the shaders the item lacks, then builds the outline if it can.
    void ApplyOutlineDefaults(const eng::Shader* defaultOutlineShader, const eng::Shader* defaultOutlineMaskShader);
    // A blank name keeps the current one; given shaders replace the item's own. Materials already
    // built are kept.
    void Configure(const std::string& itemDisplayName, const eng::Shader* defaultOutlineShader,
                   const eng::Shader* defaultOutlineMaskShader);

    const std::vector<eng::Ref<eng::MeshRenderer>>& Renderers() const { return renderers; }
    const std::vector<eng::Ref<eng::Material>>& OutlineMaterials() const { return outlineMaterials; }
    eng::Material* OutlineMaskMaterial() const { return outlineMaskMaterial.Get(); }
    // A renderer's materials without this item's outline materials.
    std::vector<eng::Ref<eng::Material>> GetBaseMaterials(const eng::MeshRenderer* renderer) const;

    // Every active collider at or below `owner`, switched on; false when there is none.
    static bool EnableActiveColliders(eng::GameObject& owner);
    // A box collider on `owner` enclosing the renderers' world bounds, in the owner's local space;
    // null without renderers.
    static eng::BoxCollider* AddClickCollider(eng::GameObject& owner, const std::vector<eng::MeshRenderer*>& sources);
    // The active colliders at or below `owner` switched on, else a box around the renderers still
    // alive; with neither, `warning` goes to the log with `context`.
    static void EnsureClickColliderFor(eng::GameObject& owner, const std::vector<eng::Ref<eng::MeshRenderer>>& renderers,
                                       std::string_view warning, const eng::Object* context);

protected:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void InitializeOutline();
    void EnsureClickCollider();
    bool IsOwnOutlineMaterial(const eng::Material* material) const;

    std::vector<eng::Ref<eng::MeshRenderer>> renderers;
    std::vector<std::vector<eng::Ref<eng::Material>>> originalMaterials;
    std::vector<eng::Ref<eng::Material>> outlineMaterials;
    eng::Ref<eng::Material> outlineMaskMaterial;
    bool highlighted = false;
};
