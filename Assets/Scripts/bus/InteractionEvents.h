#pragma once
// Records of pointing, clicking and focusing objects of the scene.
#include "bus/GameRecord.h"
#include "core/Object.h"
#include "core/Transform.h"

class InspectableItem;

GAME_EVENT(SceneInteractableClickedEvent,
           (eng::Ref<eng::Transform>, HitTransform),
           (eng::Ref<eng::Object>, InteractableOwner));  // absent when the interactable is not an engine object

GAME_EVENT(InspectableHoveredEvent, (eng::Ref<InspectableItem>, Item));

GAME_SIGNAL_EVENT(InspectableHoverClearedEvent);

GAME_EVENT(FocusStateChangedEvent,
           (bool, Focused),
           (eng::Ref<eng::Object>, FocusTarget, nullptr));

GAME_EVENT(ObjectFocusStartedEvent, (eng::Ref<eng::Object>, FocusTarget));

GAME_EVENT(ObjectFocusEndedEvent, (eng::Ref<eng::Object>, FocusTarget));

GAME_EVENT(FocusExitRequestedEvent, (eng::Ref<eng::Object>, FocusTarget));

// While Active, Target (the ringing telephone) is the only interaction target.
GAME_EVENT(ExclusiveInteractionTargetChangedEvent,
           (eng::Ref<eng::Object>, Target),
           (bool, Active));
