/*
 * Plays controller states by sampling their clips and writing the results to transforms. Binding
 * happens lazily, on the first play or evaluation after a controller is set, and resolves clip
 * tracks to child transforms once per layer. Play and cross-fade calls only change the layer's
 * state, time and fade; the transforms change in the next evaluation. That evaluation runs the
 * layers in index order, and a weighted layer reads back what is already on the transform, so the
 * order decides the result.
 */
#include "anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "anim/AnimationSystem.h"
#include "core/Engine.h"
#include "core/Log.h"
#include "core/Transform.h"

namespace eng {

namespace {

Vec4 Read(const Transform& t, AnimatedProperty property) {
    switch (property) {
        case AnimatedProperty::LocalPosition: return Vec4(t.LocalPosition(), 0.0f);
        case AnimatedProperty::LocalRotation: return ToKeyValue(t.LocalRotation());
        case AnimatedProperty::LocalScale: return Vec4(t.LocalScale(), 0.0f);
    }
    return Vec4(0.0f);
}

void Write(Transform& t, AnimatedProperty property, Vec4 value) {
    switch (property) {
        case AnimatedProperty::LocalPosition: t.SetLocalPosition(Vec3(value)); break;
        case AnimatedProperty::LocalRotation: t.SetLocalRotation(ToRotation(value)); break;
        case AnimatedProperty::LocalScale: t.SetLocalScale(Vec3(value)); break;
    }
}

// At full weight the target value is returned untouched, which spares the quaternion conversions.
// Rotations take the spherical path because mixing their components linearly would not keep unit
// length.
Vec4 Blend(AnimatedProperty property, Vec4 from, Vec4 to, float weight) {
    if (weight >= 1.0f) return to;
    if (property == AnimatedProperty::LocalRotation) return ToKeyValue(Slerp(ToRotation(from), ToRotation(to), weight));
    return from + (to - from) * weight;
}

}  // namespace

bool AnimatorStateInfo::IsName(std::string_view name) const { return Animator::StringToHash(name) == shortNameHash; }

int Animator::StringToHash(std::string_view name) {
    std::uint32_t hash = 2166136261u;  // FNV-1a
    // Reading bytes as unsigned keeps characters above 0x7F from being sign-extended into the
    // hash. States store this same hash when added, so lookups by name and by number agree.
    for (unsigned char c : name) {
        hash ^= c;
        hash *= 16777619u;
    }
    return static_cast<int>(hash);
}

// Discards bindings and layer progress, which belong to the old controller's states and tracks.
// The speed stays, and the next play or evaluation binds again.
void Animator::SetController(AnimatorController* controller) {
    controller_ = controller;
    run_.bound = false;
    run_.layers.clear();
}

bool Animator::EnsureBound() {
    if (!controller_) return false;
    if (!run_.bound) Bind();
    return true;
}

// Tracks in a layer that share a path and property share one binding, even across states. If two
// clips both move the same child, a fade between them therefore works on one slot of the pose
// arrays.
void Animator::Bind() {
    run_.bound = true;
    const auto& layers = controller_->Layers();
    run_.layers.assign(layers.size(), LayerRun{});
    for (std::size_t l = 0; l < layers.size(); ++l) {
        LayerRun& run = run_.layers[l];
        for (const AnimatorState& state : layers[l].states) {
            // Added before the clip test so that a state without a clip still has an entry and the
            // maps stay indexed by state.
            std::vector<int>& map = run.trackBindings.emplace_back();
            if (!state.clip) continue;
            for (const AnimationTrack& track : state.clip->Tracks()) {
                auto same = [&](const Binding& b) { return b.path == track.path && b.property == track.property; };
                auto it = std::find_if(run.bindings.begin(), run.bindings.end(), same);
                if (it != run.bindings.end()) {
                    map.push_back(static_cast<int>(it - run.bindings.begin()));
                    continue;
                }
                GameObject* target = track.path.empty() ? &GetGameObject() : GetGameObject().FindChild(track.path);
                if (!target) {
                    Log::Warning("Animator on '" + GetName() + "' has no child named '" + track.path + "' for clip '" +
                                     state.clip->GetName() + "'.",
                                 this);
                    // The placeholder keeps this map in step with the clip's tracks; evaluation
                    // skips negative entries.
                    map.push_back(-1);
                    continue;
                }
                run.bindings.push_back({track.path, track.property, Ref<Transform>(&target->GetTransform())});
                map.push_back(static_cast<int>(run.bindings.size()) - 1);
            }
        }
        run.fromPose.assign(run.bindings.size(), Vec4(0.0f));
        run.pose.assign(run.bindings.size(), Vec4(0.0f));
        run.animated.assign(run.bindings.size(), 0);
        run.state = layers[l].states.empty() ? -1 : 0;
    }
}

// Looks in the controller rather than the playback state, so it also answers before binding. When
// hashes repeat within a layer, the first state added wins.
int Animator::FindState(int layer, int stateHash) const {
    if (!controller_ || layer < 0 || layer >= static_cast<int>(controller_->Layers().size())) return -1;
    const auto& states = controller_->Layers()[static_cast<std::size_t>(layer)].states;
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].nameHash == stateHash) return static_cast<int>(i);
    return -1;
}

bool Animator::HasState(int layer, int stateHash) const { return FindState(layer, stateHash) >= 0; }

float Animator::StateLength(int layer, int state) const {
    const AnimatorState& s = controller_->Layers()[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(state)];
    return s.clip ? s.clip->Length() : 0.0f;
}

int Animator::ResolveState(int stateHash, int layer, std::string_view label) {
    if (!EnsureBound()) {
        Log::Warning("Animator on '" + GetName() + "' has no controller to play '" + std::string(label) + "'.", this);
        return -1;
    }
    const int state = FindState(layer, stateHash);
    if (state < 0)
        Log::Warning("Animator on '" + GetName() + "' has no state '" + std::string(label) + "' on layer " +
                         std::to_string(layer) + ".",
                     this);
    return state;
}

void Animator::Play(int stateHash, int layer, float normalizedTime) {
    PlayState(layer, ResolveState(stateHash, layer, "#" + std::to_string(stateHash)), normalizedTime, 0.0f);
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    PlayState(layer, ResolveState(StringToHash(stateName), layer, stateName), normalizedTime, 0.0f);
}

void Animator::CrossFade(int stateHash, float normalizedDuration, int layer, float normalizedTimeOffset) {
    PlayState(layer, ResolveState(stateHash, layer, "#" + std::to_string(stateHash)), normalizedTimeOffset,
              normalizedDuration);
}

void Animator::CrossFade(std::string_view stateName, float normalizedDuration, int layer, float normalizedTimeOffset) {
    PlayState(layer, ResolveState(StringToHash(stateName), layer, stateName), normalizedTimeOffset, normalizedDuration);
}

void Animator::PlayState(int layer, int state, float normalizedTime, float normalizedFade) {
    // ResolveState has already logged the failure, and the layer carries on with its current
    // state.
    if (state < 0) return;
    LayerRun& run = run_.layers[static_cast<std::size_t>(layer)];
    const float length = StateLength(layer, state);
    run.fadeElapsed = 0.0f;
    // The duration is a share of the new state's length: 0.25 into a 2 s clip fades for 0.5 s. A
    // state without a clip has length 0 and so starts with no fade.
    run.fadeDuration = normalizedFade * length;
    if (run.fadeDuration > 0.0f) {
        // Captures the live transforms rather than a clip pose, so a fade that interrupts another
        // starts from the half-blended pose without a jump.
        for (std::size_t b = 0; b < run.bindings.size(); ++b)
            if (Transform* t = run.bindings[b].target.Get()) run.fromPose[b] = Read(*t, run.bindings[b].property);
    }
    run.state = state;
    run.time = normalizedTime * length;
}

void Animator::Evaluate(float deltaSeconds) {
    if (!EnsureBound()) return;
    for (std::size_t l = 0; l < run_.layers.size(); ++l) EvaluateLayer(static_cast<int>(l), deltaSeconds * run_.speed);
}

void Animator::EvaluateLayer(int layer, float dt) {
    LayerRun& run = run_.layers[static_cast<std::size_t>(layer)];
    if (run.state < 0) return;
    const AnimatorLayer& settings = controller_->Layers()[static_cast<std::size_t>(layer)];
    const AnimatorState& state = settings.states[static_cast<std::size_t>(run.state)];
    // Sampled before the elapsed time moves on, so the frame that completes the fade still divides
    // by a positive duration and blends at weight 1.
    const bool fading = run.Fading();
    // Left unwrapped so that the reported normalized time counts loops: 5 s into a 2 s clip reads
    // 2.5. The fade below follows the animator's speed but not the state's own.
    run.time += dt * state.speed;
    if (fading) run.fadeElapsed += dt;
    const float fade = fading ? std::min(run.fadeElapsed / run.fadeDuration, 1.0f) : 1.0f;
    if (!state.clip) return;

    const float length = state.clip->Length();
    float clipTime = std::max(run.time, 0.0f);
    if (length > 0.0f) {
        // Looping wraps 5 s in a 2 s clip to 5 - 2 * 2 = 1 s. Because floor rounds down, -0.5 s
        // wraps to 1.5 s when playing backwards. Other clips hold their last pose.
        clipTime = state.clip->IsLooping() ? run.time - std::floor(run.time / length) * length : std::min(clipTime, length);
    }
    // Bindings cover the whole layer, not just this state. Clearing the marks keeps the write loop
    // from applying values left by an earlier state.
    std::fill(run.animated.begin(), run.animated.end(), 0);
    const auto& tracks = state.clip->Tracks();
    const auto& map = run.trackBindings[static_cast<std::size_t>(run.state)];
    // The second bound ignores tracks added to the clip after binding, which have no map entry.
    for (std::size_t k = 0; k < tracks.size() && k < map.size(); ++k) {
        if (map[k] < 0) continue;
        run.pose[static_cast<std::size_t>(map[k])] = tracks[k].Evaluate(clipTime);
        run.animated[static_cast<std::size_t>(map[k])] = 1;
    }
    // The first layer applies in full, whatever weight it was given.
    const float layerWeight = layer == 0 ? 1.0f : std::clamp(settings.weight, 0.0f, 1.0f);
    for (std::size_t b = 0; b < run.bindings.size(); ++b) {
        Transform* target = run.bindings[b].target.Get();
        if (!target || !run.animated[b]) continue;
        const AnimatedProperty property = run.bindings[b].property;
        Vec4 value = fading ? Blend(property, run.fromPose[b], run.pose[b], fade) : run.pose[b];
        // Reads what lower layers wrote in this same pass. If they left x at 2 and this layer
        // wants 6 at weight 0.25, the result is 3.
        if (layerWeight < 1.0f) value = Blend(property, Read(*target, property), value, layerWeight);
        Write(*target, property, value);
    }
}

AnimatorStateInfo Animator::GetCurrentStateInfo(int layer) const {
    AnimatorStateInfo info;
    // Before the first binding the caller gets the default values, since a const query does not
    // bind.
    if (!run_.bound || layer < 0 || layer >= static_cast<int>(run_.layers.size())) return info;
    const LayerRun& run = run_.layers[static_cast<std::size_t>(layer)];
    if (run.state < 0) return info;
    const AnimatorState& state = controller_->Layers()[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(run.state)];
    info.shortNameHash = state.nameHash;
    info.length = StateLength(layer, run.state);
    info.normalizedTime = info.length > 0.0f ? run.time / info.length : 0.0f;
    info.speed = state.speed;
    info.loop = state.clip && state.clip->IsLooping();
    return info;
}

bool Animator::IsInTransition(int layer) const {
    return run_.bound && layer >= 0 && layer < static_cast<int>(run_.layers.size()) &&
           run_.layers[static_cast<std::size_t>(layer)].Fading();
}

const std::vector<Ref<AnimationClip>>& Animator::Clips() const {
    static const std::vector<Ref<AnimationClip>> none;
    return controller_ ? controller_->Clips() : none;
}

void Animator::OnEnable() { Engine::Current().GetSystem<AnimationSystem>().Add(this); }

void Animator::OnDisable() { Engine::Current().GetSystem<AnimationSystem>().Remove(this); }

}  // namespace eng
