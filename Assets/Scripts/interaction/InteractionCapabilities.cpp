#include "interaction/InteractionCapabilities.h"

// Out of line so that each interface has one home for its type information.
IHoverableTarget::~IHoverableTarget() = default;
IFocusableTarget::~IFocusableTarget() = default;
IInteractableTarget::~IInteractableTarget() = default;
IFocusExitPolicy::~IFocusExitPolicy() = default;
