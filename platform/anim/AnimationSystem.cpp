/*
 * Steps the registered animators in list order by the frame's time delta, indexing rather than
 * iterating so the list may grow meanwhile.
 */
#include "anim/AnimationSystem.h"

#include <algorithm>

#include "anim/Animator.h"

namespace eng {

void AnimationSystem::Remove(Animator* a) {
    animators_.erase(std::remove(animators_.begin(), animators_.end(), a), animators_.end());
}

void AnimationSystem::AfterUpdate() {
    const float dt = Time::DeltaTime();
    for (std::size_t i = 0; i < animators_.size(); ++i) animators_[i]->Evaluate(dt);
}

}  // namespace eng
