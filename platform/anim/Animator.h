#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "anim/AnimatorController.h"
#include "core/Component.h"

namespace eng {

class Transform;

struct AnimatorStateInfo {
    int shortNameHash = 0;
    float normalizedTime = 0.0f;  // time in the state over its clip length; whole loops count up
    float length = 0.0f;          // clip length in seconds
    float speed = 1.0f;
    bool loop = false;
    bool IsName(std::string_view name) const;
};

// Plays the states of an AnimatorController on this object and its named children, advancing
// on game time after the frame's updates. Each layer plays one state; a cross-fade blends from
// the pose at the moment it starts to the new state over a share of that state's length. The
// current state of a layer is the one last played or faded to.
class Animator final : public ComponentBase<Animator> {
public:
    static int StringToHash(std::string_view name);

    AnimatorController* GetController() const { return controller_.Get(); }
    void SetController(AnimatorController* controller);

    // Playback speed of every layer.
    float Speed() const { return run_.speed; }
    void SetSpeed(float speed) { run_.speed = speed; }

    // Jumps to a state at a share of its length (0 = its start). The pose changes at the next
    // evaluation; Evaluate(0) applies it at once.
    void Play(int stateHash, int layer = 0, float normalizedTime = 0.0f);
    void Play(std::string_view stateName, int layer = 0, float normalizedTime = 0.0f);
    // Blends into a state over `normalizedDuration` times its length; 0 or less plays it.
    void CrossFade(int stateHash, float normalizedDuration, int layer = 0, float normalizedTimeOffset = 0.0f);
    void CrossFade(std::string_view stateName, float normalizedDuration, int layer = 0, float normalizedTimeOffset = 0.0f);
    // Advances by `deltaSeconds` times the speed and writes the pose.
    void Evaluate(float deltaSeconds);

    AnimatorStateInfo GetCurrentStateInfo(int layer = 0) const;
    bool IsInTransition(int layer = 0) const;
    bool HasState(int layer, int stateHash) const;
    // The controller's clips (empty without a controller).
    const std::vector<Ref<AnimationClip>>& Clips() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Binding {
        std::string path;
        AnimatedProperty property;
        Ref<Transform> target;
    };
    struct LayerRun {
        std::vector<Binding> bindings;
        std::vector<std::vector<int>> trackBindings;  // per state, per clip track: binding or -1
        std::vector<Vec4> fromPose;                   // per binding, when the fade began
        std::vector<Vec4> pose;                       // per binding, scratch
        std::vector<char> animated;                   // per binding, scratch
        int state = -1;
        float time = 0.0f;  // seconds into the state
        float fadeElapsed = 0.0f;
        float fadeDuration = 0.0f;
        bool Fading() const { return fadeDuration > 0.0f && fadeElapsed < fadeDuration; }
    };
    // Playback state. A copy of the component (Instantiate) shares the controller and starts
    // afresh in each layer's first state.
    struct Run {
        std::vector<LayerRun> layers;
        bool bound = false;
        float speed = 1.0f;
        Run() = default;
        Run(const Run&) {}
        Run& operator=(const Run&) { return *this; }
    };

    void Bind();
    bool EnsureBound();
    int FindState(int layer, int stateHash) const;
    int ResolveState(int stateHash, int layer, std::string_view label);
    void PlayState(int layer, int state, float normalizedTime, float normalizedFade);
    float StateLength(int layer, int state) const;
    void EvaluateLayer(int layer, float deltaSeconds);

    Ref<AnimatorController> controller_;
    Run run_;
};

}  // namespace eng
