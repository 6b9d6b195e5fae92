// A player's hands on the scripted input: pointing, clicking, focusing, buttons and keys.
#include "PlayerHands.h"

#include <array>

#include "interaction/InspectableItem.h"
#include "interaction/InspectableItemHoverInteractor.h"
#include "core/Engine.h"
#include "core/Format.h"
#include "core/Transform.h"
#include "input/Input.h"
#include "input/ScriptedInput.h"
#include "physics/Collider.h"
#include "physics/Physics.h"
#include "render/Camera.h"
#include "render/MeshRenderer.h"
#include "ui/Button.h"
#include "ui/EventSystem.h"
#include "ui/UiSystem.h"

namespace {

// The target is the object, or the object is one of the target's parts.
bool Belongs(const eng::Transform* target, const eng::GameObject& object) {
    // The test runs both ways along the hierarchy: for a target Gun under Table with a child
    // Barrel, both Table and Barrel belong, but a sibling of Gun does not. A null target, meaning
    // nothing hovered or focused, never belongs.
    const eng::Transform& own = object.GetTransform();
    return target && (target->IsChildOf(own) || own.IsChildOf(*target));
}

// Serves both the hover and the focus interface. A target that is itself a component gives its own
// transform; for any other the transform of its Owner is used. Null passes through as null, which
// Belongs accepts.
template <class Target>
eng::Transform* TargetTransform(Target* target) {
    if (!target) return nullptr;
    if (auto* component = dynamic_cast<eng::Component*>(target)) return &component->GetTransform();
    return eng::TransformOf(target->Owner());
}

void CollectByName(eng::Transform& at, std::string_view name, std::vector<eng::GameObject*>& out) {
    eng::GameObject& object = at.GetGameObject();
    // An inactive object ends the search of its whole branch, so nothing below it is visited.
    if (!object.ActiveInHierarchy()) return;
    const auto* item = object.GetComponent<InspectableItem>();
    // An object whose own name and display name both match is added once. The search still goes on
    // into its children, so a parent and a child of the same name are both found, the parent
    // first.
    if (object.GetName() == name || (item && item->DisplayName() == name)) out.push_back(&object);
    for (eng::Transform* child : at.Children()) CollectByName(*child, name, out);
}

// "Panel/Load" matches an object named Load under one named Panel (at any depth).
bool MatchesPath(const eng::GameObject& object, std::string_view path) {
    // Reads the path from its end while climbing from the object. For "Panel/Load" on a Load
    // inside Box inside Panel: Load matches at once, the path shrinks to "Panel", the climb passes
    // over Box and stops at Panel, and with no slash left the result is true.
    const eng::Transform* at = &object.GetTransform();
    while (true) {
        const std::size_t slash = path.rfind('/');
        const std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
        while (at && at->GetGameObject().GetName() != last) {
            if (at == &object.GetTransform()) return false;  // the button itself must carry the last name
            at = at->GetParent();
        }
        // The climb ran past the root with a name still unmatched.
        if (!at) return false;
        if (slash == std::string_view::npos) return true;
        path = path.substr(0, slash);
        // Stepping up after each match keeps one object from serving two names: "A/A" needs an A
        // below another A.
        at = at->GetParent();
    }
}

// A point behind the camera can still have x and y within the screen, hence the test on z. The far
// edges are excluded: at a width of 1920, x = 1919.5 is on the screen and x = 1920 is not.
bool OnScreen(eng::Vec3 screen) {
    return screen.z > 0.0f && screen.x >= 0.0f && screen.y >= 0.0f && screen.x < static_cast<float>(eng::Screen::Width()) &&
           screen.y < static_cast<float>(eng::Screen::Height());
}

// No main camera and a point off the screen give the same empty result, so callers treat both as
// not in view.
std::optional<eng::Vec2> Project(eng::Vec3 world) {
    const eng::Camera* camera = eng::Camera::Main();
    if (!camera) return std::nullopt;
    const eng::Vec3 screen = camera->WorldToScreenPoint(world);
    if (!OnScreen(screen)) return std::nullopt;
    return eng::Vec2(screen);
}

// Whether a hit object offers the picker anything: hover, focus or a click.
bool OffersInteraction(eng::Transform* hit) {
    // The hit collider may sit on a part while the behaviour sits higher up, so each kind of
    // target is looked for through the parents.
    if (!hit) return false;
    const eng::GameObject& object = hit->GetGameObject();
    return object.GetComponentInParent<IHoverableTarget>(true) || object.GetComponentInParent<IFocusableTarget>(true) ||
           object.GetComponentInParent<IInteractableTarget>(true);
}

std::string Describe(eng::Vec2 point) { return eng::Format("({0}, {1})", point.x, point.y); }

}  // namespace

// The input is held by reference and must outlive the hands. No press check is set at first, so
// ClickButton holds nothing back until SetBeforePress is called.
PlayerHands::PlayerHands(eng::ScriptedInput& input, StepFrame step) : input_(input), step_(std::move(step)) {}

// ---------------------------------------------------------------------------------------------
// Finding things

std::vector<eng::GameObject*> PlayerHands::FindSceneObjects(std::string_view name) {
    std::vector<eng::GameObject*> found;
    // Roots with any other home are left out, together with all that hangs below them.
    for (eng::GameObject* root : eng::Engine::Current().Roots())
        if (root->Home() == eng::ObjectHome::Scene || root->Home() == eng::ObjectHome::Persistent)
            CollectByName(root->GetTransform(), name, found);
    return found;
}

// A hidden match is remembered but returned only if no shown one turns up, which lets ClickButton
// tell "not shown" from "no button". Interactability is not considered here, so a shown but
// disabled choice can still be returned.
eng::GameObject* PlayerHands::FindButtonObject(std::string_view path) {
    eng::GameObject* hidden = nullptr;
    for (eng::Button* button : eng::FindAll<eng::Button>(true)) {
        eng::GameObject& object = button->GetGameObject();
        if (!MatchesPath(object, path)) continue;
        if (object.ActiveInHierarchy() && button->IsEnabled()) return &object;
        if (!hidden) hidden = &object;
    }
    return hidden;
}

std::vector<eng::Vec2> PlayerHands::AimPointsOf(const eng::GameObject& object) {
    // The middle of the whole first, then of each part: a ring or an L has nothing at its middle.
    std::vector<eng::Vec3> centres;
    std::optional<eng::Bounds> whole;
    // Notes the part's own centre and grows the common box. Two equal boxes centred at x = 0 and x
    // = 4 give a whole centred at 2, so the aim order becomes 2, 0, 4.
    const auto add = [&](const eng::Bounds& part) {
        centres.push_back(part.center);
        if (whole) whole->Encapsulate(part);
        else whole = part;
    };
    for (eng::Collider* collider : object.GetComponentsInChildren<eng::Collider>())
        if (collider->IsActiveAndEnabled()) add(collider->WorldBounds());
    // Renderers count only when no enabled collider was found, so the drawn shape never mixes with
    // the colliders' shape.
    if (centres.empty())
        for (eng::MeshRenderer* renderer : object.GetComponentsInChildren<eng::MeshRenderer>())
            if (renderer->IsActiveAndEnabled()) add(renderer->WorldBounds());
    // Nothing to hit and nothing drawn: nothing a player could point at.
    if (whole) centres.insert(centres.begin(), whole->center);
    // Centres that do not project onto the screen drop out. The first point can therefore be a
    // part's centre when the middle of the whole is out of view, and the list is empty when
    // nothing is in view.
    std::vector<eng::Vec2> points;
    for (eng::Vec3 centre : centres)
        if (std::optional<eng::Vec2> point = Project(centre)) points.push_back(*point);
    return points;
}

std::optional<eng::Vec2> PlayerHands::ScreenPointOf(const eng::GameObject& object) {
    const std::vector<eng::Vec2> points = AimPointsOf(object);
    if (points.empty()) return std::nullopt;
    return points.front();
}

InspectableItemHoverInteractor* PlayerHands::Picker() { return eng::FindFirst<InspectableItemHoverInteractor>(); }

bool PlayerHands::IsHovered(const eng::GameObject& object) {
    const InspectableItemHoverInteractor* picker = Picker();
    return picker && Belongs(TargetTransform(picker->CurrentHover()), object);
}

bool PlayerHands::IsFocused(const eng::GameObject& object) {
    const InspectableItemHoverInteractor* picker = Picker();
    return picker && Belongs(TargetTransform(picker->CurrentFocus()), object);
}

bool PlayerHands::IsAnythingFocused() {
    const InspectableItemHoverInteractor* picker = Picker();
    return picker && picker->CurrentFocus();
}

// A spot of the room where a press meets neither a button nor anything the picker could use.
std::optional<eng::Vec2> PlayerHands::EmptySpot() {
    // The candidates are tried in the order listed, and the first free one is returned. The result
    // is empty when there is no camera or when each spot is taken.
    const eng::Camera* camera = eng::Camera::Main();
    if (!camera) return std::nullopt;
    const eng::EventSystem* events = eng::EventSystem::Current();
    const float w = static_cast<float>(eng::Screen::Width()), h = static_cast<float>(eng::Screen::Height());
    // Fractions of the screen size, so the spots follow the resolution: at 1920 by 1080 the first
    // one is (960, 1026).
    const eng::Vec2 fractions[] = {{0.5f, 0.95f}, {0.08f, 0.92f}, {0.92f, 0.92f}, {0.04f, 0.5f}, {0.96f, 0.5f}, {0.5f, 0.7f}};
    std::array<eng::RaycastHit, InspectableItemHoverInteractor::MaxRaycastHits> hits{};
    for (eng::Vec2 f : fractions) {
        const eng::Vec2 spot{f.x * w, f.y * h};
        // The interface is asked before the room, since a press over an interactive element would
        // go to that element.
        if (events && events->IsPointerOverInteractiveElement(spot)) continue;
        const int count = eng::Physics::Raycast(camera->ScreenPointToRay(spot), 100.0f, eng::LayerMask::Everything(), hits);
        // One usable object anywhere along the ray spoils the spot, even behind something plain. A
        // ray that hits nothing leaves it empty.
        bool empty = true;
        for (int i = 0; i < count && empty; ++i) empty = !OffersInteraction(hits[static_cast<std::size_t>(i)].GetTransform());
        if (empty) return spot;
    }
    return std::nullopt;
}

// ---------------------------------------------------------------------------------------------
// Gestures

eng::Vec2 PlayerHands::PointerPosition() const { return eng::Input::MousePosition(); }

// Runs no frame itself, so callers step the game afterwards to let the picker and the interface
// notice the new position.
void PlayerHands::MovePointerTo(eng::Vec2 screen) { input_.SetPointerPosition(screen); }

void PlayerHands::Frames(int count) {
    for (int i = 0; i < count; ++i) step_();
}

// The frames between press and release matter: without them both would fall into one frame. The
// whole gesture takes PressFrames + 1, that is 7 frames.
void PlayerHands::PressAndRelease(int button) {
    input_.PressButton(button);
    Frames(PressFrames);
    input_.ReleaseButton(button);
    Frames(1);
}

void PlayerHands::TapKey(eng::KeyCode key) {
    input_.PressKey(key);
    Frames(PressFrames);
    input_.ReleaseKey(key);
    Frames(1);
}

// The condition is tested before each frame and once more after the last, so a limit of 20 runs at
// most 20 frames with up to 21 tests. A condition that already holds costs no frame.
bool PlayerHands::WaitFor(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        Frames(1);
    }
    return done();
}

HandsResult PlayerHands::PointAt(eng::GameObject& object) {
    // Aimed afresh every few frames: a thing still settling into place is followed, and each
    // part's middle is tried in turn.
    std::vector<eng::Vec2> points = AimPointsOf(object);
    // An object out of view is refused at once, without spending the waiting time on it.
    if (points.empty()) return HandsResult::Refused("'" + object.GetName() + "' is not in view (or not shown)");
    // Kept only for the refusal text; the pointer may since have moved on to other points.
    const eng::Vec2 first = points.front();
    for (int frame = 0; frame < PointWaitFrames; ++frame) {
        if (frame % ReaimFrames == 0) {
            points = AimPointsOf(object);
            // With 120 frames and a new aim every 20, there are six aims: three points are visited
            // as 0, 1, 2, 0, 1, 2. The list is rebuilt each time and may change length, so the
            // index wraps on its present size. If it is empty, the pointer stays where it was.
            if (!points.empty()) MovePointerTo(points[static_cast<std::size_t>(frame / ReaimFrames) % points.size()]);
        }
        if (IsHovered(object)) return {};
        Frames(1);
    }
    // The last pass of the loop ran a frame after its test, so the hover is looked at once more.
    if (IsHovered(object)) return {};
    return HandsResult::Refused("'" + object.GetName() + "' cannot be hovered now (pointer at " + Describe(first) + ")");
}

// Done means that the press was made on the hovered object, not that the object answered it.
// Callers that need an effect check for it themselves, as Focus does with IsFocused.
HandsResult PlayerHands::Click(eng::GameObject& object) {
    if (IsAnythingFocused() && !IsFocused(object))
        if (HandsResult left = LeaveFocus(); !left.Done()) return left;
    HandsResult pointed = PointAt(object);
    if (!pointed.Done()) return pointed;
    // The object is already hovered here; these frames let the pointer rest on it before the
    // press.
    Frames(SettleFrames);
    PressAndRelease();
    return {};
}

HandsResult PlayerHands::Focus(eng::GameObject& object) {
    // A thing still being put in its place cannot be focused yet: like a player, click again.
    for (int attempt = 0; attempt < FocusAttempts; ++attempt) {
        // Tested before each click, so an object already in focus is not clicked again.
        if (IsFocused(object)) return {};
        HandsResult clicked = Click(object);
        // Only a click that was made but brought no focus is tried again; a refused one ends the
        // attempts, and its reason is passed on.
        if (!clicked.Done()) return clicked;
        if (WaitFor([&] { return IsFocused(object); }, FocusWaitFrames)) return {};
    }
    return HandsResult::Refused("'" + object.GetName() + "' cannot be focused now");
}

HandsResult PlayerHands::LeaveFocus() {
    // Nothing to leave counts as success, and the pointer does not move.
    if (!IsAnythingFocused()) return {};
    const std::optional<eng::Vec2> spot = EmptySpot();
    if (!spot) return HandsResult::Refused("no empty spot to click to leave the focus");
    MovePointerTo(*spot);
    Frames(SettleFrames);
    PressAndRelease();
    // The click alone proves nothing, because the focus may stay. It gets FocusWaitFrames to go
    // before the refusal.
    if (!WaitFor([] { return !IsAnythingFocused(); }, FocusWaitFrames))
        return HandsResult::Refused("the focused object does not let go");
    return {};
}

// Runs its checks from existence to visibility, interactability, drawing and cover, so the refusal
// names the first obstacle. Done means that the press was made; what the button set off is not
// checked.
HandsResult PlayerHands::ClickButton(std::string_view path) {
    eng::GameObject* object = FindButtonObject(path);
    const std::string name(path);
    if (!object) return HandsResult::Refused("no button '" + name + "'");
    // No null check is needed, since FindButtonObject returns only objects that it reached through
    // a Button.
    auto* button = object->GetComponent<eng::Button>();
    if (!object->ActiveInHierarchy() || !button->IsEnabled()) return HandsResult::Refused("button '" + name + "' is not shown");
    if (!button->IsInteractable()) return HandsResult::Refused("button '" + name + "' is shown but not interactable");
    // The button's own graphic, else the first drawn below it.
    const eng::UiDrawItem* drawn = nullptr;
    for (const eng::UiDrawItem& item : eng::UiSystem::Get().DrawList()) {
        const eng::GameObject& graphicObject = item.graphic->GetGameObject();
        if (&graphicObject == object) {
            drawn = &item;
            break;
        }
        // Only the first drawn child is kept, and the loop goes on in case the button's own
        // graphic comes later in the list.
        if (!drawn && graphicObject.GetTransform().IsChildOf(object->GetTransform())) drawn = &item;
    }
    if (!drawn) return HandsResult::Refused("button '" + name + "' has nothing drawn to press");
    // The midpoint of two opposite corners: (100, 40) and (300, 80) give (200, 60).
    const eng::Vec2 centre = (drawn->corners[0] + drawn->corners[2]) * 0.5f;
    const eng::EventSystem* events = eng::EventSystem::Current();
    if (!events) return HandsResult::Refused("the screen takes no pointer input (no event system)");
    const eng::UiHit hit = events->HitTest(centre);
    // The press goes to whatever handles this point, so it must be this very button. Otherwise
    // something lying on top would take the click.
    if (hit.handler != object)
        return HandsResult::Refused("button '" + name + "' is covered by '" + (hit.element ? hit.element->GetName() : "?") + "'");
    MovePointerTo(centre);
    Frames(SettleFrames);
    // Asked after the settling frames, so that the answer fits the moment of the press. On a
    // refusal the pointer has already moved, but nothing was pressed. Click on table objects does
    // not ask this.
    if (beforePress_)
        if (std::optional<std::string> reason = beforePress_()) return HandsResult::Refused(*reason);
    PressAndRelease();
    return {};
}
