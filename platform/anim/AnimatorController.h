#pragma once
#include <string>
#include <vector>

#include "anim/AnimationClip.h"
#include "core/Object.h"

namespace eng {

struct AnimatorState {
    std::string name;
    int nameHash = 0;
    Ref<AnimationClip> clip;
    float speed = 1.0f;
};

// States of one layer; the first state added is where the layer starts. Layers above the first
// blend over the ones below with their weight.
struct AnimatorLayer {
    std::string name;
    float weight = 1.0f;
    std::vector<AnimatorState> states;
};

// The states an Animator can play, shared by every animator that uses it.
class AnimatorController final : public Object {
public:
    explicit AnimatorController(std::string name) : name_(std::move(name)) {}
    // A run-time controller owned by the current engine (freed by Destroy).
    static AnimatorController* Create(std::string name);

    const std::string& GetName() const override { return name_; }
    int AddLayer(std::string name, float weight = 1.0f);
    // Adds a state to a layer (layer 0 is made on first use); a bad layer index is refused.
    void AddState(int layer, std::string name, AnimationClip* clip, float speed = 1.0f);

    const std::vector<AnimatorLayer>& Layers() const { return layers_; }
    // Every clip of every state, once each, in the order first used.
    const std::vector<Ref<AnimationClip>>& Clips() const { return clips_; }

private:
    std::string name_;
    std::vector<AnimatorLayer> layers_;
    std::vector<Ref<AnimationClip>> clips_;
};

}  // namespace eng
