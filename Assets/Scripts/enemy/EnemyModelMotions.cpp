/*
 * Builds a second animator controller with the layers and states of the current one, and fills
 * each state with a copy of the model's clip or, failing that, of the clip the state already had.
 * Apply goes through the states one by one, lets HoldTheRestAtRest even out the finished copies,
 * and only then hands the controller to the animator. The source clips and the old controller are
 * read, not changed.
 */
#include "enemy/EnemyModelMotions.h"

#include <algorithm>

#include "anim/AnimationClip.h"
#include "anim/Animator.h"
#include "anim/AnimatorController.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "core/Transform.h"
#include "model/Model.h"

namespace {

using eng::AnimatedProperty;

// The whole path has to match a node name: with the pair "ArmNode", "Arm", the path "ArmNode"
// becomes "Arm" but "Body/ArmNode" stays as it is. The first matching pair wins.
std::string Renamed(const std::string& path, const EnemyModelMotions::PartNames& parts) {
    for (const auto& [node, object] : parts)
        if (path == node) return object;
    return path;
}

// A track stores its values as Vec4 whatever the property: positions and scales drop the fourth
// component, rotations are converted from the whole value.
void AddKey(eng::AnimationClip& clip, const std::string& path, AnimatedProperty property, float time, eng::Vec4 value) {
    switch (property) {
        case AnimatedProperty::LocalPosition: clip.AddPositionKey(path, time, eng::Vec3(value)); break;
        case AnimatedProperty::LocalRotation: clip.AddRotationKey(path, time, eng::ToRotation(value)); break;
        case AnimatedProperty::LocalScale: clip.AddScaleKey(path, time, eng::Vec3(value)); break;
    }
}

// Gives the transform's present value in the layout AddKey takes; the zero in fourth place is
// padding that AddKey drops again.
eng::Vec4 RestValue(const eng::Transform& t, AnimatedProperty property) {
    switch (property) {
        case AnimatedProperty::LocalPosition: return eng::Vec4(t.LocalPosition(), 0.0f);
        case AnimatedProperty::LocalRotation: return eng::ToKeyValue(t.LocalRotation());
        case AnimatedProperty::LocalScale: return eng::Vec4(t.LocalScale(), 0.0f);
    }
    return eng::Vec4(0.0f);
}

// Name and looping come from the caller rather than from the source, so that an authored clip can
// stand in for the one it replaces.
eng::AnimationClip* Copy(const eng::AnimationClip& source, const std::string& name, bool looping,
                         const EnemyModelMotions::PartNames& parts) {
    eng::AnimationClip* clip = eng::AnimationClip::Create(name);
    clip->SetLength(source.Length());
    clip->SetLooping(looping);
    for (const eng::AnimationTrack& track : source.Tracks())
        for (const eng::Keyframe& key : track.keys) AddKey(*clip, Renamed(track.path, parts), track.property, key.time, key.value);
    return clip;
}

bool SamePart(const eng::AnimationTrack& a, const eng::AnimationTrack& b) { return a.path == b.path && a.property == b.property; }

bool Moves(const std::vector<eng::AnimationTrack>& tracks, const eng::AnimationTrack& wanted) {
    return std::any_of(tracks.begin(), tracks.end(), [&](const eng::AnimationTrack& track) { return SamePart(track, wanted); });
}

// A part one state moves and another does not would keep the first one's pose in the second:
// every clip holds such a part at rest instead.
void HoldTheRestAtRest(eng::GameObject& enemy, const std::vector<eng::AnimationClip*>& clips) {
    // These tracks carry no keys; they serve as a set of distinct path and property pairs over all
    // the clips.
    std::vector<eng::AnimationTrack> moved;
    for (const eng::AnimationClip* clip : clips)
        for (const eng::AnimationTrack& track : clip->Tracks())
            if (!Moves(moved, track)) moved.push_back({track.path, track.property, {}, {}});
    // If only Hit turns an arm, Idle receives one rotation key for it at time 0, holding the
    // rotation the arm has at this moment. The enemy must therefore stand in its rest pose when
    // Apply runs.
    for (const eng::AnimationTrack& part : moved) {
        eng::GameObject* target = part.path.empty() ? &enemy : enemy.FindChild(part.path);
        if (!target) continue;  // the animator names it when it binds
        for (eng::AnimationClip* clip : clips)
            if (!Moves(clip->Tracks(), part)) AddKey(*clip, part.path, part.property, 0.0f, RestValue(target->GetTransform(), part.property));
    }
}

std::string Quoted(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "'" : ", '") + name + "'";
    return text;
}

}  // namespace

namespace EnemyModelMotions {

// False can mean two things: nothing was changed, or the new controller is in place but some state
// found no authored clip.
bool Apply(eng::GameObject& enemy, const eng::Model& model, const PartNames& parts) {
    auto* animator = enemy.GetComponent<eng::Animator>();
    if (!animator || !animator->GetController() || !model.IsLoaded()) return false;
    const eng::AnimatorController& built = *animator->GetController();
    eng::AnimatorController* own = eng::AnimatorController::Create(enemy.GetName() + " Motions");
    std::vector<eng::AnimationClip*> clips;
    std::vector<std::string> missing;
    for (const eng::AnimatorLayer& layer : built.Layers()) {
        const int index = own->AddLayer(layer.name, layer.weight);
        for (const eng::AnimatorState& state : layer.states) {
            const std::string wanted = enemy.GetName() + "_" + state.name;
            const eng::AnimationClip* authored = model.FindClip(wanted);
            if (!authored) missing.push_back(wanted);
            const eng::AnimationClip* source = authored ? authored : state.clip.Get();
            eng::AnimationClip* clip = nullptr;
            if (source) {
                const std::string& name = state.clip ? state.clip->GetName() : state.name;
                // Built-in clips already address the game's objects, so they are copied without
                // renaming. A state that had no clip gets a copy that does not loop.
                clip = Copy(*source, name, state.clip && state.clip->IsLooping(), authored ? parts : PartNames{});
                clips.push_back(clip);
            }
            // A state with neither clip is still added, with a null clip, so the new controller
            // has the same states as the old one.
            own->AddState(index, state.name, clip, state.speed);
        }
    }
    HoldTheRestAtRest(enemy, clips);
    animator->SetController(own);
    if (!missing.empty())
        eng::Log::Warning("Model '" + model.Path() + "' has no clip " + Quoted(missing) + " for enemy '" + enemy.GetName() +
                          "'; those states keep their built-in motion.");
    return missing.empty();
}

}  // namespace EnemyModelMotions
