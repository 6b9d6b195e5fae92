/*
 * Builds the layers and states that animators play, and keeps a list of the distinct clips they
 * use. States live in their layer in the order added, and that position is the index by which
 * playback refers to them.
 */
#include "anim/AnimatorController.h"

#include <memory>

#include "anim/Animator.h"
#include "core/Engine.h"
#include "core/Log.h"

namespace eng {

AnimatorController* AnimatorController::Create(std::string name) {
    return Engine::Current().Adopt(std::make_unique<AnimatorController>(std::move(name)));
}

int AnimatorController::AddLayer(std::string name, float weight) {
    layers_.push_back({std::move(name), weight, {}});
    return static_cast<int>(layers_.size()) - 1;
}

void AnimatorController::AddState(int layer, std::string name, AnimationClip* clip, float speed) {
    if (layer == 0 && layers_.empty()) AddLayer("Base Layer");
    if (layer < 0 || layer >= static_cast<int>(layers_.size())) {
        Log::Warning("Animator controller '" + name_ + "' has no layer " + std::to_string(layer) + " for state '" + name + "'.");
        return;
    }
    // Must come before the push, which moves the name away.
    const int hash = Animator::StringToHash(name);
    layers_[static_cast<std::size_t>(layer)].states.push_back({std::move(name), hash, Ref<AnimationClip>(clip), speed});
    // A clip used by several states is listed once, at its first use.
    for (const auto& known : clips_)
        if (known == clip) return;
    if (clip) clips_.emplace_back(clip);
}

}  // namespace eng
