#include "ui/UiSystem.h"

#include <algorithm>

#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/CanvasGroup.h"
#include "ui/Graphic.h"
#include "ui/LayoutGroup.h"
#include "ui/RectTransform.h"

namespace eng {

namespace {
bool DrawsBefore(const Canvas* a, const Canvas* b) {
    const bool aWorld = a->renderMode == CanvasRenderMode::WorldSpace;
    const bool bWorld = b->renderMode == CanvasRenderMode::WorldSpace;
    if (aWorld != bWorld) return aWorld;
    return a->sortingOrder < b->sortingOrder;
}

template <class T>
void Remove(std::vector<T*>& list, T* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
}  // namespace

bool UiDrawItem::Contains(Vec2 point) const {
    if (Cross(corners[2] - corners[0], corners[3] - corners[1]) == 0.0f) return false;  // no area
    // Inside a convex quad: on the same side of all four edges.
    bool anyNegative = false, anyPositive = false;
    for (int i = 0; i < 4; ++i) {
        const float side = Cross(corners[(i + 1) % 4] - corners[i], point - corners[i]);
        anyNegative |= side < 0.0f;
        anyPositive |= side > 0.0f;
    }
    return !(anyNegative && anyPositive);
}

void UiSystem::Register(Canvas* canvas) {
    if (std::find(canvases_.begin(), canvases_.end(), canvas) == canvases_.end()) canvases_.push_back(canvas);
    dirty_ = true;
}

void UiSystem::Unregister(Canvas* canvas) {
    Remove(canvases_, canvas);
    dirty_ = true;
}

void UiSystem::Register(EventSystem* eventSystem) {
    if (std::find(eventSystems_.begin(), eventSystems_.end(), eventSystem) == eventSystems_.end())
        eventSystems_.push_back(eventSystem);
}

void UiSystem::Unregister(EventSystem* eventSystem) { Remove(eventSystems_, eventSystem); }

bool UiSystem::IsDirty() const {
    if (dirty_ || Screen::Width() != screenWidth_ || Screen::Height() != screenHeight_) return true;
    for (std::size_t i = 1; i < canvases_.size(); ++i)
        if (DrawsBefore(canvases_[i], canvases_[i - 1])) return true;  // a sorting order changed
    return false;
}

const std::vector<UiDrawItem>& UiSystem::DrawList() {
    if (IsDirty()) Refresh();
    return drawList_;
}

void UiSystem::Refresh() {
    // Insertion sort: stable (registration order breaks ties) and allocation-free.
    for (std::size_t i = 1; i < canvases_.size(); ++i)
        for (std::size_t j = i; j > 0 && DrawsBefore(canvases_[j], canvases_[j - 1]); --j)
            std::swap(canvases_[j], canvases_[j - 1]);
    screenWidth_ = Screen::Width();
    screenHeight_ = Screen::Height();
    drawList_.clear();
    for (Canvas* canvas : canvases_) {
        if (!canvas->IsRootCanvas()) continue;  // drawn as part of the canvas above it
        canvas->FitToScreen();
        Inherited root;
        if (const Transform* parent = canvas->GetTransform().GetParent()) root.parentToWorld = parent->LocalToWorldMatrix();
        Visit(canvas->GetGameObject(), *canvas, root);
    }
    dirty_ = false;
}

void UiSystem::Present() {
    Refresh();
    ++presentation_;
    for (const UiDrawItem& item : drawList_)
        if (item.graphic->raycastTarget && item.blocksRaycasts) item.graphic->presentedToPointer_ = presentation_;
}

bool UiSystem::WasPresentedToPointer(const Graphic& graphic) const {
    return presentation_ == 0 || graphic.presentedToPointer_ == presentation_;
}

void UiSystem::Visit(GameObject& object, Canvas& canvas, Inherited from) {
    if (!object.ActiveInHierarchy()) return;
    const Transform& t = object.GetTransform();
    RectTransform* rect = RectTransform::Of(object);
    const UiRect own = rect ? rect->ApplyWithin(from.parentRect) : UiRect{};
    const Mat4 localToWorld = from.parentToWorld * TRS(t.LocalPosition(), t.LocalRotation(), t.LocalScale());
    from.parentToWorld = localToWorld;
    if (!rect) {
        // A plain object: its children have no rectangle to lay out in.
        from.parentRect = nullptr;
        for (Transform* child : t.Children()) Visit(child->GetGameObject(), canvas, from);
        return;
    }
    const RectTransform::Parts& parts = rect->GetParts();
    if (parts.group && parts.group->IsEnabled()) {
        const GroupState state = GroupState{from.alpha, from.interactable, from.blocksRaycasts}.Under(*parts.group);
        from.alpha = state.alpha;
        from.interactable = state.interactable;
        from.blocksRaycasts = state.blocksRaycasts;
    }
    if (parts.layout && parts.layout->IsEnabled()) parts.layout->SetLayout(own);
    if (parts.button && parts.button->IsActiveAndEnabled()) parts.button->ShowState(from.interactable);
    if (Graphic* graphic = parts.graphic; graphic && graphic->IsActiveAndEnabled()) {
        graphic->PrepareDraw(own);
        UiDrawItem& item = drawList_.emplace_back();
        item.graphic = graphic;
        item.canvas = &canvas;
        item.rect = own;
        item.localToWorld = localToWorld;
        const Vec2 min = own.Min(), max = own.Max();
        const Vec2 corners[4] = {min, Vec2(min.x, max.y), max, Vec2(max.x, min.y)};
        for (int i = 0; i < 4; ++i) item.corners[i] = Vec2(localToWorld * Vec4(corners[i], 0.0f, 1.0f));
        item.alpha = from.alpha;
        item.blocksRaycasts = from.blocksRaycasts;
    }
    from.parentRect = &own;
    for (Transform* child : t.Children()) Visit(child->GetGameObject(), canvas, from);
}

}  // namespace eng
