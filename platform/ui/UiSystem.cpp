#include "ui/UiSystem.h"

#include <algorithm>
#include <cstring>

#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/CanvasGroup.h"
#include "ui/Graphic.h"
#include "ui/LayoutGroup.h"
#include "text/GlyphAtlas.h"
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

// No canvas draws before the one listed ahead of it: DrawsBefore for each neighbour, reading
// every canvas once (asked several times a frame).
bool InDrawingOrder(const std::vector<Canvas*>& canvases) {
    if (canvases.empty()) return true;
    bool aheadWorld = canvases.front()->renderMode == CanvasRenderMode::WorldSpace;
    int aheadOrder = canvases.front()->sortingOrder;
    for (std::size_t i = 1; i < canvases.size(); ++i) {
        const bool world = canvases[i]->renderMode == CanvasRenderMode::WorldSpace;
        const int order = canvases[i]->sortingOrder;
        if (world != aheadWorld ? world : order < aheadOrder) return false;
        aheadWorld = world;
        aheadOrder = order;
    }
    return true;
}
}  // namespace

bool UiDrawItem::Contains(Vec2 point) const {
    // Most graphics stand upright on screen: a point off their box is off them, which the edge
    // test below would find too (its signs are exact for upright edges), only dearer.
    const Vec2 *c = corners;
    if (c[0].x == c[1].x && c[2].x == c[3].x && c[0].y == c[3].y && c[1].y == c[2].y &&
        (point.x < std::min(c[0].x, c[2].x) || point.x > std::max(c[0].x, c[2].x) || point.y < std::min(c[0].y, c[1].y) ||
         point.y > std::max(c[0].y, c[1].y)))
        return false;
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

void UiSystem::MarkChanged(const Component& part) {
    part.GetTransform().ContentChanged();
    marked_ = true;
}

bool UiSystem::IsDirty() const {
    if (dirty_ || marked_ || Screen::Width() != screenWidth_ || Screen::Height() != screenHeight_) return true;
    return !InDrawingOrder(canvases_);  // a sorting order changed
}

void UiSystem::Watched::Clear() {
    placements.clear();
    canvases.clear();
    groups.clear();
    layouts.clear();
}

void UiSystem::Watched::Record() {
    for (Placement& p : placements) {
        p.version = p.transform->Version();
        p.contentVersion = p.transform->ContentVersion();
        p.transform->Watch();
    }
    for (CanvasSettings& c : canvases) c = {c.canvas, c.canvas->renderMode, c.canvas->referenceResolution, c.canvas->matchWidthOrHeight};
    for (GroupSettings& g : groups)
        g = {g.group, g.group->alpha, g.group->interactable, g.group->blocksRaycasts, g.group->ignoreParentGroups};
    for (LayoutSettings& l : layouts) {
        const LayoutGroup& layout = *l.layout;
        l = {&layout,
             {layout.padding.left, layout.padding.right, layout.padding.top, layout.padding.bottom},
             layout.spacing,
             static_cast<int>(layout.childAlignment),
             layout.childControlWidth,
             layout.childControlHeight,
             layout.childForceExpand};
    }
}

// Before the settings: a group or layout listed belongs to an object listed, whose freeing shows.
bool UiSystem::Watched::PlacementsChanged() const {
    for (const Placement& p : placements)
        if (p.transform->Version() != p.version || p.transform->ContentVersion() != p.contentVersion) return true;
    return false;
}

bool UiSystem::Watched::SettingsChanged() const {
    for (const CanvasSettings& c : canvases)
        if (c.canvas->renderMode != c.renderMode || c.canvas->referenceResolution != c.referenceResolution ||
            c.canvas->matchWidthOrHeight != c.matchWidthOrHeight)
            return true;
    for (const GroupSettings& g : groups)
        if (g.group->alpha != g.alpha || g.group->interactable != g.interactable || g.group->blocksRaycasts != g.blocksRaycasts ||
            g.group->ignoreParentGroups != g.ignoreParentGroups)
            return true;
    for (const LayoutSettings& l : layouts) {
        const LayoutGroup& layout = *l.layout;
        const float padding[4] = {layout.padding.left, layout.padding.right, layout.padding.top, layout.padding.bottom};
        if (!std::equal(padding, padding + 4, l.padding) || layout.spacing != l.spacing ||
            static_cast<int>(layout.childAlignment) != l.childAlignment || layout.childControlWidth != l.controlWidth ||
            layout.childControlHeight != l.controlHeight || layout.childForceExpand != l.forceExpand)
            return true;
    }
    return false;
}

bool UiSystem::Changed() const {
    // Every object listed was alive at the last pass; any destruction since changes the version.
    if (hierarchyVersion_ != detail::hierarchyVersion || atlasGrowths_ != GlyphAtlas::GrowthCount()) return true;
    // The placements listed are watched: while the count stands, none of them changed.
    const bool anyMoved = watchedVersion_ != detail::watchedVersion;
    return std::any_of(segments_.begin(), segments_.end(), [anyMoved](const Segment& s) {
        return (anyMoved && s.watched.PlacementsChanged()) || s.watched.SettingsChanged();
    });
}

const std::vector<UiDrawItem>& UiSystem::DrawList() {
    if (IsDirty()) Update();
    return drawList_;
}

const std::vector<const UiDrawItem*>& UiSystem::ItemsUnder(Vec2 point) {
    const std::vector<UiDrawItem>& items = DrawList();
    // Compared bitwise: the same bits hold the same items, NaNs included.
    if (under_.drawListVersion == drawListVersion_ && std::memcmp(&under_.point, &point, sizeof point) == 0) return under_.items;
    under_.drawListVersion = drawListVersion_;
    under_.point = point;
    under_.items.clear();
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        if (it->Contains(point)) under_.items.push_back(&*it);
    return under_.items;
}

void UiSystem::Refresh() {
    // Insertion sort: stable (registration order breaks ties) and allocation-free.
    for (std::size_t i = 1; i < canvases_.size(); ++i)
        for (std::size_t j = i; j > 0 && DrawsBefore(canvases_[j], canvases_[j - 1]); --j)
            std::swap(canvases_[j], canvases_[j - 1]);
    screenWidth_ = Screen::Width();
    screenHeight_ = Screen::Height();
    // Texts laid out before an atlas grows during this pass are laid out again at the next.
    atlasGrowths_ = GlyphAtlas::GrowthCount();
    freeVersion_ = detail::freeVersion;
    std::size_t used = 0;
    for (Canvas* canvas : canvases_) {
        if (!canvas->IsRootCanvas()) continue;  // drawn as part of the canvas above it
        if (used == segments_.size()) segments_.emplace_back();
        Segment& segment = segments_[used++];
        segment.canvas = canvas;
        RefreshSegment(segment);
    }
    segments_.resize(used);
    Finish(true);
}

// Root canvases never share objects, and a walk writes only below its canvas: one walked again
// alone draws what a walk of them all would.
void UiSystem::RefreshSegment(Segment& segment) {
    Canvas* canvas = segment.canvas;
    segment.items.clear();
    segment.watched.Clear();
    segment.watched.canvases.push_back({canvas, {}, {}, {}});
    canvas->FitToScreen();
    Inherited root;
    if (const Transform* parent = canvas->GetTransform().GetParent()) root.parentToWorld = parent->LocalToWorldMatrix();
    for (const Transform* t = canvas->GetTransform().GetParent(); t; t = t->GetParent())
        segment.watched.placements.push_back({t, 0, 0});
    Visit(canvas->GetGameObject(), segment, root);
    segment.watched.Record();
}

void UiSystem::Finish(bool walked) {
    if (walked) {
        drawList_.clear();
        for (const Segment& segment : segments_) drawList_.insert(drawList_.end(), segment.items.begin(), segment.items.end());
        ++drawListVersion_;
    }
    hierarchyVersion_ = detail::hierarchyVersion;
    watchedVersion_ = detail::watchedVersion;
    dirty_ = marked_ = false;
    unpresented_ = true;
}

// What changes every canvas, or which canvases there are, and what leaves kept pointers in doubt.
bool UiSystem::NeedsFullRefresh() const {
    if (dirty_ || Screen::Width() != screenWidth_ || Screen::Height() != screenHeight_) return true;
    if (freeVersion_ != detail::freeVersion || atlasGrowths_ != GlyphAtlas::GrowthCount()) return true;
    return !InDrawingOrder(canvases_) || RootCanvasesChanged();
}

bool UiSystem::RootCanvasesChanged() const {
    // Which canvases are roots is a matter of the hierarchy, the same as at the last pass.
    if (hierarchyVersion_ == detail::hierarchyVersion) return false;
    std::size_t i = 0;
    for (Canvas* canvas : canvases_) {
        if (!canvas->IsRootCanvas()) continue;
        if (i == segments_.size() || segments_[i].canvas != canvas) return true;
        ++i;
    }
    return i != segments_.size();
}

void UiSystem::Update() {
    if (NeedsFullRefresh()) {
        Refresh();
        return;
    }
    bool walked = false;
    for (Segment& segment : segments_)
        if (segment.watched.Changed()) {
            RefreshSegment(segment);
            walked = true;
        }
    Finish(walked);
}

// The pass at the end of a frame: laid out again only when something it reads changed, and shown
// to the pointer whenever the draw list is new (a mid-frame DrawList() may have refreshed it).
void UiSystem::Present() {
    if (IsDirty() || Changed()) Update();
    if (!unpresented_) return;
    unpresented_ = false;
    ++presentation_;
    for (const UiDrawItem& item : drawList_)
        if (item.graphic->raycastTarget && item.blocksRaycasts) item.graphic->presentedToPointer_ = presentation_;
}

bool UiSystem::WasPresentedToPointer(const Graphic& graphic) const {
    return presentation_ == 0 || graphic.presentedToPointer_ == presentation_;
}

void UiSystem::Visit(GameObject& object, Segment& segment, Inherited from) {
    if (!object.ActiveInHierarchy()) return;
    const Transform& t = object.GetTransform();
    Watched& watched = segment.watched;
    watched.placements.push_back({&t, 0, 0});
    RectTransform* rect = RectTransform::Of(object);
    const UiRect own = rect ? rect->ApplyWithin(from.parentRect) : UiRect{};
    const Mat4 localToWorld = from.parentToWorld * TRS(t.LocalPosition(), t.LocalRotation(), t.LocalScale());
    from.parentToWorld = localToWorld;
    if (!rect) {
        // A plain object: its children have no rectangle to lay out in.
        from.parentRect = nullptr;
        for (Transform* child : t.Children()) Visit(child->GetGameObject(), segment, from);
        return;
    }
    const RectTransform::Parts& parts = rect->GetParts();
    if (parts.group) watched.groups.push_back({parts.group, 0.0f, false, false, false});
    if (parts.layout) watched.layouts.push_back({parts.layout, {}, 0.0f, 0, false, false, false});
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
        UiDrawItem& item = segment.items.emplace_back();
        item.graphic = graphic;
        item.canvas = segment.canvas;
        item.rect = own;
        item.localToWorld = localToWorld;
        const Vec2 min = own.Min(), max = own.Max();
        const Vec2 corners[4] = {min, Vec2(min.x, max.y), max, Vec2(max.x, min.y)};
        for (int i = 0; i < 4; ++i) item.corners[i] = Vec2(localToWorld * Vec4(corners[i], 0.0f, 1.0f));
        item.alpha = from.alpha;
        item.blocksRaycasts = from.blocksRaycasts;
    }
    from.parentRect = &own;
    for (Transform* child : t.Children()) Visit(child->GetGameObject(), segment, from);
}

}  // namespace eng
