#pragma once
// A table for the picker: a main camera at the origin looking along +z, scripted input, props with
// box colliders, and fake capability targets that write their calls into one trace together with
// every record published on the bus, so that tests can read the order of everything.
#include <string>
#include <utility>
#include <vector>

#include "EngineTest.h"
#include "bus/GameEventBus.h"
#include "interaction/InspectableItemHoverInteractor.h"
#include "interaction/InteractionCapabilities.h"
#include "bus/RecordJson.h"
#include "core/Engine.h"
#include "input/Input.h"
#include "input/ScriptedInput.h"
#include "physics/BoxCollider.h"
#include "render/Camera.h"

// Calls of the fakes ("Gun.SetFocused(true)") and records ("ObjectFocusStartedEvent{...}"), in order.
class Trace : public PublishObserver {
public:
    Trace() : previous_(GameEventBus::SetPublishObserver(this)) { current = this; }
    ~Trace() override {
        GameEventBus::SetPublishObserver(previous_);
        current = nullptr;
    }
    Trace(const Trace&) = delete;
    Trace& operator=(const Trace&) = delete;

    void OnPublished(const char* typeName, const void* record, void (*visit)(const void*, RecordVisitor&)) override {
        lines.push_back(std::string(typeName) + "{" + RecordFieldsToJson(record, visit) + "}");
    }
    static void Call(const eng::Component& who, const std::string& call) {
        if (current) current->lines.push_back(who.GetName() + "." + call);
    }
    // Everything since the last call.
    std::vector<std::string> Take() { return std::exchange(lines, {}); }

    std::vector<std::string> lines;
    static inline Trace* current = nullptr;

private:
    PublishObserver* previous_;
};

class FakeHoverable : public eng::ComponentBase<FakeHoverable>, public IHoverableTarget {
public:
    std::string displayName = "Fake";
    bool canHover = true;
    eng::Ref<eng::Object> owner;  // itself when empty

    std::string DisplayName() const override { return displayName; }
    eng::Object* Owner() override { return owner ? owner.Get() : this; }
    bool CanHover() const override { return canHover; }
    void SetHovered(bool hovered) override { Trace::Call(*this, hovered ? "SetHovered(true)" : "SetHovered(false)"); }
};

class FakeFocusable : public eng::ComponentBase<FakeFocusable>, public IFocusableTarget {
public:
    bool canFocus = true;
    bool showFocusActions = false;
    bool isFocused = false;
    eng::Ref<eng::Object> owner;  // itself when empty

    eng::Object* Owner() override { return owner ? owner.Get() : this; }
    bool IsFocused() const override { return isFocused; }
    bool CanFocus() const override { return canFocus; }
    bool ShowFocusActions() const override { return showFocusActions; }
    void SetFocused(bool focused) override {
        isFocused = focused;
        Trace::Call(*this, focused ? "SetFocused(true)" : "SetFocused(false)");
    }
};

class FakeClickable : public eng::ComponentBase<FakeClickable>, public IInteractableTarget {
public:
    bool canInteract = true;
    bool CanInteract() const override { return canInteract; }
    void Interact() override { Trace::Call(*this, "Interact()"); }
};

class FakeExitPolicy : public eng::ComponentBase<FakeExitPolicy>, public IFocusExitPolicy {
public:
    bool canExit = true;
    bool CanPlayerExitFocus() const override { return canExit; }
};

class InteractionTest : public EngineTest {
protected:
    InteractionTest() : input(eng::Input::UseScriptedInput()) {
        eng::GameObject* eye = eng::CreateGameObject("Eye");
        eye->SetTag("MainCamera");
        camera = eye->AddComponent<eng::Camera>();
        PointAtNothing();
    }

    // Configured before it wakes, as a scene authors it.
    template <class Configure>
    InspectableItemHoverInteractor* CreatePicker(Configure configure) {
        eng::GameObject* go = eng::CreateGameObject("Picker");
        go->SetActive(false);
        auto* picker = go->AddComponent<InspectableItemHoverInteractor>();
        configure(*picker);
        go->SetActive(true);
        return picker;
    }
    InspectableItemHoverInteractor* CreatePicker() {
        return CreatePicker([](InspectableItemHoverInteractor&) {});
    }

    // A box of `size` at a world position, optionally under a parent (position then local).
    static eng::GameObject* Prop(const std::string& name, eng::Vec3 position, eng::Vec3 size = eng::Vec3(0.4f),
                                 eng::GameObject* parent = nullptr) {
        eng::GameObject* go = eng::CreateGameObject(name, parent ? &parent->GetTransform() : nullptr);
        go->GetTransform().SetLocalPosition(position);
        go->AddComponent<eng::BoxCollider>()->size = size;
        return go;
    }
    // An object without a collider (a parent that holds capabilities for its children).
    static eng::GameObject* Holder(const std::string& name, eng::Vec3 position) {
        eng::GameObject* go = eng::CreateGameObject(name);
        go->GetTransform().SetPosition(position);
        return go;
    }
    template <class T>
    static T* Give(eng::GameObject* go) {
        return go->AddComponent<T>();
    }

    // Pointer input shows from the next frame on.
    void PointAt(eng::Vec3 world) { input.SetPointerPosition(eng::Vec2(camera->WorldToScreenPoint(world))); }
    void PointAtNothing() { input.SetPointerPosition(eng::Vec2(20.0f, 1060.0f)); }
    void PointAt(const eng::GameObject* go) { PointAt(go->GetTransform().Position()); }
    void Click() {
        input.ClickButton(0);
        Step();
    }

    eng::ScriptedInput& input;
    eng::Camera* camera = nullptr;
    Trace trace;
};
