#pragma once
#include <string>

#include "core/Engine.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/Image.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"
#include "ui/UiSystem.h"

// Small builders for UI test scenes.
namespace uitest {

inline eng::Canvas* MakeCanvas(const std::string& name = "Canvas") {
    return eng::CreateGameObject(name)->AddComponent<eng::Canvas>();
}

// A UI object under `parent` with a point anchor at `anchor` (pivot in the middle).
inline eng::RectTransform* MakeRect(const std::string& name, eng::GameObject* parent, eng::Vec2 anchor,
                                    eng::Vec2 position, eng::Vec2 size) {
    eng::GameObject* go = eng::CreateGameObject(name, &parent->GetTransform());
    auto* rect = go->AddComponent<eng::RectTransform>();
    rect->SetAnchors(anchor, anchor);
    rect->SetAnchoredPosition(position);
    rect->SetSizeDelta(size);
    return rect;
}

inline eng::Image* MakeImage(const std::string& name, eng::GameObject* parent, eng::Vec2 position, eng::Vec2 size) {
    return MakeRect(name, parent, eng::Vec2(0.5f), position, size)->GetGameObject().AddComponent<eng::Image>();
}

inline eng::Button* MakeButton(const std::string& name, eng::GameObject* parent, eng::Vec2 position, eng::Vec2 size) {
    eng::Image* image = MakeImage(name, parent, position, size);
    return image->GetGameObject().AddComponent<eng::Button>();
}

// Screen point of a UI object's centre (where its pivot is, with the default pivot).
inline eng::Vec2 CentreOf(const eng::Component& c) {
    return eng::Vec2(c.GetTransform().Position());
}

}  // namespace uitest
