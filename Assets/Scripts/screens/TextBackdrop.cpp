#include "screens/TextBackdrop.h"

#include "core/Text.h"
#include "ui/Image.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"

void TextBackdrop::LateUpdate() {
    eng::Text* label = target.Get();
    eng::RectTransform* plate = eng::RectTransform::Of(GetGameObject());
    const bool shown = label && plate && label->GetGameObject().ActiveInHierarchy() && !eng::IsNullOrWhiteSpace(label->GetText());
    Show(shown);
    if (!shown) return;
    const eng::RectTransform* area = eng::RectTransform::Of(label->GetGameObject());
    if (!area) return;
    // The label is aligned to the top of its box: the plate hangs from the same edge.
    const eng::Vec2 lines = label->TextInfo().size;
    const eng::Vec2 position = area->AnchoredPosition() + eng::Vec2(0.0f, padding.y);
    const eng::Vec2 size = lines + 2.0f * padding;
    // Only real changes: each one marks the layout for another pass.
    if (plate->AnchorMin() != area->AnchorMin() || plate->AnchorMax() != area->AnchorMax())
        plate->SetAnchors(area->AnchorMin(), area->AnchorMax());
    if (plate->Pivot() != eng::Vec2(0.5f, 1.0f)) plate->SetPivot({0.5f, 1.0f});
    if (plate->AnchoredPosition() != position) plate->SetAnchoredPosition(position);
    if (plate->SizeDelta() != size) plate->SetSizeDelta(size);
}

void TextBackdrop::Show(bool shown) {
    if (eng::Image* image = GetComponent<eng::Image>(); image && image->IsEnabled() != shown) image->SetEnabled(shown);
}
