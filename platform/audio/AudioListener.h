#pragma once
#include "core/Component.h"

namespace eng {

// Where spatial sound is heard from (the player camera). The first enabled one counts.
class AudioListener final : public ComponentBase<AudioListener> {
protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace eng
