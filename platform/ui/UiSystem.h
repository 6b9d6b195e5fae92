#pragma once
#include <cstdint>
#include <vector>

#include "core/Engine.h"
#include "ui/Canvas.h"
#include "ui/UiRect.h"

namespace eng {

class CanvasGroup;
class EventSystem;
class LayoutGroup;
class Graphic;

// One graphic as the renderer should draw it this frame.
struct UiDrawItem {
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;
    UiRect rect;              // the graphic's rectangle in its own space
    Mat4 localToWorld{1.0f};  // its own space to the world (screen pixels for overlays)
    Vec2 corners[4];          // the rectangle on screen: bottom-left, top-left, top-right, bottom-right
    float alpha = 1.0f;       // product of the canvas groups above it
    bool blocksRaycasts = true;  // every canvas group above it lets the pointer find it

    // Whether the screen point lies in the rectangle as drawn.
    bool Contains(Vec2 point) const;
};

// The UI pass, after every LateUpdate: fits overlay canvases to the window, applies rectangles and
// layout groups, brings text geometry and button tints up to date and lists what to draw, canvas
// by canvas (world-space canvases first, then overlays by sorting order) in hierarchy order.
//
// UI components mark the pass dirty when they are enabled, disabled or resized; whoever needs the
// draw list between passes (hit tests, the renderer) gets it refreshed first when it is dirty.
// Sibling order and parents changed since the last pass show at the next one, and so do moves
// made on a Transform directly (a tween): hit tests find things where they were drawn.
// The pass at the end of a frame runs only when something it reads changed: a mark, the window
// size, any hierarchy, a transform it visited, or the settings of a canvas, group or layout.
// A pass walks again only the root canvases where such a change lies (a mark, a move, a content
// change of an object it walked); the rest keep what they drew. The window size, the canvas list
// and order, a grown glyph atlas or anything freed walk them all.
class UiSystem : public EngineSystem {
public:
    static UiSystem& Get() { return Engine::Current().GetSystem<UiSystem>(); }

    void AfterLateUpdate() override { Present(); }
    void Refresh();
    // Whether the pointer could reach the graphic in what was last presented on screen: a press
    // belongs to what the player saw, never to a graphic that appeared in the frame of the press.
    // Before the first presentation every graphic counts.
    bool WasPresentedToPointer(const Graphic& graphic) const;
    void MarkDirty() { dirty_ = true; }
    // A UI part changed what the pass makes of its object (a text, a size, an enabling): dirty, but
    // only the canvas showing the object is walked again.
    void MarkChanged(const Component& part);
    // Marked, or the window resized or a sorting order changed: the draw list is out of date.
    bool IsDirty() const;
    // The draw list, refreshed first if anything changed since the last pass.
    const std::vector<UiDrawItem>& DrawList();
    // The draw items whose rectangles hold the point, top-most first, from DrawList(). Kept until
    // the draw list or the point changes: hit tests ask about the same pointer several times a
    // frame, and the list changes in few frames.
    const std::vector<const UiDrawItem*>& ItemsUnder(Vec2 point);

    void Register(Canvas* canvas);
    void Unregister(Canvas* canvas);
    void Register(EventSystem* eventSystem);
    void Unregister(EventSystem* eventSystem);
    // The first enabled event system, if any.
    EventSystem* CurrentEventSystem() const { return eventSystems_.empty() ? nullptr : eventSystems_.front(); }

private:
    struct Inherited {
        const UiRect* parentRect = nullptr;
        Mat4 parentToWorld{1.0f};
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    void Present();
    // What the last pass read of one root canvas that can change without a mark.
    struct Watched {
        struct Placement {
            const Transform* transform;
            std::uint32_t version;
            std::uint32_t contentVersion;
        };
        struct CanvasSettings {
            const Canvas* canvas;
            CanvasRenderMode renderMode;
            Vec2 referenceResolution;
            float matchWidthOrHeight;
        };
        struct GroupSettings {
            const CanvasGroup* group;
            float alpha;
            bool interactable, blocksRaycasts, ignoreParentGroups;
        };
        struct LayoutSettings {
            const LayoutGroup* layout;
            float padding[4];
            float spacing;
            int childAlignment;
            bool controlWidth, controlHeight, forceExpand;
        };
        std::vector<Placement> placements;
        std::vector<CanvasSettings> canvases;
        std::vector<GroupSettings> groups;
        std::vector<LayoutSettings> layouts;
        void Clear();
        void Record();  // reads the present values of everything listed (and watches the placements)
        // Only while nothing was freed: the pointers are the last pass's.
        bool Changed() const { return PlacementsChanged() || SettingsChanged(); }
        bool PlacementsChanged() const;
        bool SettingsChanged() const;
    };
    // A root canvas as the last pass left it: what it drew and what that read.
    struct Segment {
        Canvas* canvas = nullptr;
        std::vector<UiDrawItem> items;
        Watched watched;
    };
    void Visit(GameObject& object, Segment& segment, Inherited from);
    void RefreshSegment(Segment& segment);
    // Brings the draw list up to date, walking only the canvases that changed when it can.
    void Update();
    bool NeedsFullRefresh() const;
    bool RootCanvasesChanged() const;
    // Anything the last pass read changed, whether or not marked.
    bool Changed() const;
    // Records what the pass has seen; the draw list is joined again when a canvas was walked.
    void Finish(bool walked);

    std::vector<Canvas*> canvases_;
    std::vector<EventSystem*> eventSystems_;
    std::vector<UiDrawItem> drawList_;  // the segments' items, one after another
    std::vector<Segment> segments_;
    std::uint64_t drawListVersion_ = 0;  // counts rebuilds of drawList_
    struct ItemsUnderPoint {
        std::uint64_t drawListVersion = 0;  // 0: none found yet
        Vec2 point{0.0f};
        std::vector<const UiDrawItem*> items;
    } under_;
    std::uint64_t hierarchyVersion_ = 0;  // as of the last pass
    std::uint64_t freeVersion_ = 0;
    std::uint64_t watchedVersion_ = 0;
    std::uint64_t atlasGrowths_ = 0;      // as the last pass began
    bool dirty_ = true;
    bool marked_ = false;  // MarkChanged since the last pass
    std::uint64_t presentation_ = 0;  // how many times the draw list was presented
    bool unpresented_ = false;        // refreshed since it was last presented
    int screenWidth_ = 0;
    int screenHeight_ = 0;
};

}  // namespace eng
