#pragma once
#include <vector>

#include "core/Engine.h"

namespace eng {

class Animator;

// Advances every enabled animator after the frame's updates.
class AnimationSystem : public EngineSystem {
public:
    void AfterUpdate() override;
    void Add(Animator* a) { animators_.push_back(a); }
    void Remove(Animator* a);

private:
    std::vector<Animator*> animators_;
};

}  // namespace eng
