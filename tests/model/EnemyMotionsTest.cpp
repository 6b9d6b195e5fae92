// The enemies move as their model authors them: each state of an enemy's animator plays the file's
// clip on the game's body and head, and a file without a clip keeps the built-in motion.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "EngineTest.h"
#include "ExpectVec.h"
#include "TableSceneArt.h"
#include "anim/AnimationClip.h"
#include "anim/Animator.h"
#include "anim/AnimatorController.h"
#include "core/GameObject.h"
#include "core/Engine.h"
#include "core/Transform.h"
#include "data/GameContent.h"
#include "enemy/EnemyModelMotions.h"
#include "model/Model.h"

using namespace eng;

namespace {

// Each name serves three times: as a template's name, as the prefix of the model's nodes and as
// the prefix of its clips, as in "Enemy_Merchant" + "_" + "Hit".
const char* const EnemyNames[] = {"Enemy_Gatekeeper", "Enemy_Magician", "Enemy_Merchant", "Enemy_DemonPriest", "Enemy_TwoFaced"};

// Local transforms of a whole enemy, flattened. The three vectors run in parallel, so index i is
// the same object in each, and two poses can be compared by index only while the hierarchy stays
// the same.
struct Pose {
    std::vector<Vec3> positions;
    std::vector<Quat> rotations;
    std::vector<Vec3> scales;
};

// Works on the game's own enemy templates dressed with the real model, and measures their
// instances against the clips of that same file.
class EnemyMotionsTest : public EngineTest {
protected:
    EnemyMotionsTest() {
        // The templates must exist before they are dressed. Warnings raised while dressing stay in
        // the log, where the first test looks for them.
        templates = GameContent::CreateEnemyTemplates();
        TableSceneArt::DressEnemies(templates);
        model = TableSceneArt::LoadModel("Enemies.glb");
    }

    GameObject* Spawn(const char* name) {
        for (GameObject* original : templates)
            if (original->GetName() == name) {
                GameObject* enemy = Instantiate(*original, Vec3(0.0f, 0.0f, 2.0f), Quat(1.0f, 0.0f, 0.0f, 0.0f));
                // Lets the new enemy run one step before a test touches its animator or publishes
                // events to it.
                Step();
                return enemy;
            }
        // Callers use the result without a null check, so `name` must be the name of a template.
        ADD_FAILURE() << "no template " << name;
        return nullptr;
    }

    // The object of `enemy` a track of the model's clip moves.
    static GameObject* Part(GameObject& enemy, const std::string& path) {
        // The model and the game name the body and the head differently, so those two are
        // translated. Other nodes keep the file's name: a track for "Enemy_DemonPriest_Flame" is
        // looked up as it stands.
        const std::string& name = enemy.GetName();
        if (path == name + "_Body") return enemy.FindChild(GameContent::EnemyBodyName);
        if (path == name + "_Head") return enemy.FindChild(GameContent::EnemyHeadName);
        return enemy.FindChild(path);
    }

    // Every part `clip` moves stands as the file's clip has it at `time`.
    static void ExpectModelPose(GameObject& enemy, const AnimationClip& clip, float time) {
        // Expects an unblended pose, so call it only when no cross-fade is running. A failed
        // assertion leaves this helper alone and the calling test goes on.
        for (const AnimationTrack& track : clip.Tracks()) {
            SCOPED_TRACE(clip.GetName() + " " + track.path + " at " + std::to_string(time));
            GameObject* part = Part(enemy, track.path);
            ASSERT_NE(part, nullptr);
            const Transform& t = part->GetTransform();
            // A track's value is four floats whatever it animates: the first three for a position
            // or scale, all four for a rotation. Hence the conversion in each case below.
            const Vec4 value = track.Evaluate(time);
            switch (track.property) {
                case AnimatedProperty::LocalPosition: ExpectVecNear(t.LocalPosition(), Vec3(value), 2e-4f); break;
                case AnimatedProperty::LocalRotation: EXPECT_LT(QuatAngle(t.LocalRotation(), ToRotation(value)), 0.1f); break;
                case AnimatedProperty::LocalScale: ExpectVecNear(t.LocalScale(), Vec3(value), 2e-4f); break;
            }
        }
    }

    // Where the state's clip stands now: whole loops wrap, a one-shot clip holds its end.
    static float ClipTime(const Animator& animator) {
        // normalizedTime counts in clip lengths and keeps growing. For a 2 s clip at 2.25, t is
        // 4.5 s: a loop subtracts its two whole rounds and gives 0.5 s, a one-shot clip is cut to
        // 2 s.
        const AnimatorStateInfo info = animator.GetCurrentStateInfo(0);
        const float t = info.normalizedTime * info.length;
        return info.loop ? t - std::floor(info.normalizedTime) * info.length : std::min(t, info.length);
    }

    // Degrees away from the unturned head. The rotation is local, so a parent that leans does not
    // count.
    static float HeadTurn(GameObject& enemy) {
        return QuatAngle(enemy.FindChild(GameContent::EnemyHeadName)->GetTransform().LocalRotation(), Quat(1.0f, 0.0f, 0.0f, 0.0f));
    }

    // Every object of the enemy, depth first.
    static void AddPose(const Transform& t, Pose& pose) {
        pose.positions.push_back(t.LocalPosition());
        pose.rotations.push_back(t.LocalRotation());
        pose.scales.push_back(t.LocalScale());
        for (int i = 0; i < t.ChildCount(); ++i) AddPose(*t.GetChild(i), pose);
    }
    static Pose PoseOf(GameObject& enemy) {
        Pose pose;
        AddPose(enemy.GetTransform(), pose);
        return pose;
    }

    const AnimationClip& ModelClip(const char* enemy, const char* state) {
        const AnimationClip* clip = model->FindClip(std::string(enemy) + "_" + state);
        // An ASSERT cannot be used in a function that returns a value. A missing clip is reported
        // here, and the caller gets a clip without tracks, on which the pose check finds nothing
        // to compare.
        EXPECT_NE(clip, nullptr) << enemy << " " << state;
        return clip ? *clip : empty;
    }

    std::vector<GameObject*> templates;
    Model* model = nullptr;
    // A member, so the reference ModelClip returns stays valid after the call.
    AnimationClip empty{"none"};
};

}  // namespace

TEST_F(EnemyMotionsTest, EveryEnemyIdlesOnItsModelsLoopUnderTheStatesOwnNames) {
    // Read before anything is spawned, so it covers the dressing in the constructor: a clip the
    // model lacks would have been warned about there.
    EXPECT_EQ(log.Count(LogLevel::Warning), 0) << (log.Entries().empty() ? "" : log.Entries()[0].message);
    for (const char* name : EnemyNames) {
        SCOPED_TRACE(name);
        GameObject* enemy = Spawn(name);
        auto* animator = enemy->GetComponent<Animator>();
        ASSERT_NE(animator->GetController(), nullptr);
        // The hit reaction times its clip by the state's name.
        for (const AnimatorState& state : animator->GetController()->Layers()[0].states) {
            ASSERT_TRUE(state.clip);
            EXPECT_EQ(state.clip->GetName(), state.name);
        }
        const AnimationClip& idle = ModelClip(name, "Idle");
        StepSeconds(1.3f);
        const AnimatorStateInfo info = animator->GetCurrentStateInfo(0);
        EXPECT_TRUE(info.IsName("Idle"));
        EXPECT_TRUE(info.loop);
        EXPECT_FLOAT_EQ(info.length, idle.Length());
        ExpectModelPose(*enemy, idle, ClipTime(*animator));
        // It breathes, and the face stays turned to the player.
        EXPECT_GT(HeadTurn(*enemy) + QuatAngle(enemy->FindChild(GameContent::EnemyBodyName)->GetTransform().LocalRotation(),
                                               Quat(1.0f, 0.0f, 0.0f, 0.0f)),
                  0.5f);
        EXPECT_LT(HeadTurn(*enemy), 15.0f);
    }
}

TEST_F(EnemyMotionsTest, AHitFlinchesAsTheModelHasItAndReturnsToIdle) {
    for (const char* name : EnemyNames) {
        SCOPED_TRACE(name);
        GameObject* enemy = Spawn(name);
        auto* animator = enemy->GetComponent<Animator>();
        StepSeconds(0.5f);
        // The event says only that the enemy was hit, not which object. Enemies of earlier rounds
        // are not destroyed by this loop, so the checks look at the newest one alone.
        GameEventBus::Publish(CharacterHealthChangedEvent(GameCharacter::Enemy, 1, 2, -1));
        const AnimationClip& hit = ModelClip(name, "Hit");
        float strongest = 0.0f;
        // Measured in real time, so the length of the window does not depend on the time scale.
        const double end = engine.GetTime().realTime + 0.45;
        while (engine.GetTime().realTime < end) {
            Step();
            ASSERT_TRUE(animator->GetCurrentStateInfo(0).IsName("Hit"));
            // Compared from the first step after the event, so the flinch has to start at once: a
            // blend from Idle into Hit would miss the clip's values.
            ExpectModelPose(*enemy, hit, ClipTime(*animator));
            // The head is thrown and comes back within the clip, so the largest turn is kept
            // instead of the last.
            strongest = std::max(strongest, HeadTurn(*enemy));
        }
        EXPECT_GT(strongest, 10.0f) << "the head is thrown by the shot";
        // Back in the loop once the cross-fade is over.
        StepSeconds(0.1f + 0.15f * ModelClip(name, "Idle").Length() + 0.05f);
        EXPECT_TRUE(animator->GetCurrentStateInfo(0).IsName("Idle"));
        // A transition still running would mix two clips, and the pose check below would match
        // neither.
        EXPECT_FALSE(animator->IsInTransition(0));
        ExpectModelPose(*enemy, ModelClip(name, "Idle"), ClipTime(*animator));
        EXPECT_LT(HeadTurn(*enemy), 15.0f);
    }
}

TEST_F(EnemyMotionsTest, DeathEndsSlumpedAsTheModelHasItAndHolds) {
    for (const char* name : EnemyNames) {
        SCOPED_TRACE(name);
        GameObject* enemy = Spawn(name);
        auto* animator = enemy->GetComponent<Animator>();
        GameEventBus::Publish(CharacterDiedEvent(GameCharacter::Enemy));
        StepSeconds(3.0f);
        // The test goes on to show that the pose holds for another second. With game time slowed
        // or stopped that would prove little, so the scale must be back at 1.
        EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
        EXPECT_TRUE(animator->GetCurrentStateInfo(0).IsName("Die"));
        const AnimationClip& die = ModelClip(name, "Die");
        // Die does not loop, so after three seconds its last key is the pose to expect.
        ExpectModelPose(*enemy, die, die.Length());
        EXPECT_GT(HeadTurn(*enemy), 25.0f) << "slumped";
        const Pose slumped = PoseOf(*enemy);
        StepSeconds(1.0f);
        const Pose later = PoseOf(*enemy);
        // The loop below indexes both poses by the size of one.
        ASSERT_EQ(later.positions.size(), slumped.positions.size());
        for (std::size_t i = 0; i < later.positions.size(); ++i) {
            // Much tighter than the comparison with the file, because here the enemy is compared
            // with itself a second later and nothing should move.
            ExpectVecNear(later.positions[i], slumped.positions[i], 1e-6f);
            EXPECT_LT(QuatAngle(later.rotations[i], slumped.rotations[i]), 1e-3f);
            ExpectVecNear(later.scales[i], slumped.scales[i], 1e-6f);
        }
    }
}

// The candle beside the priest goes out with him.
TEST_F(EnemyMotionsTest, ThePriestsCandleDiesWithHim) {
    GameObject* priest = Spawn("Enemy_DemonPriest");
    GameObject* flame = priest->FindChild("Enemy_DemonPriest_Flame");
    ASSERT_NE(flame, nullptr);
    StepSeconds(0.7f);
    // The flame has to stand tall while he lives, otherwise a flame that was flat from the start
    // would pass the last check.
    EXPECT_GT(flame->GetTransform().LocalScale().y, 0.5f);
    GameEventBus::Publish(CharacterDiedEvent(GameCharacter::Enemy));
    StepSeconds(3.0f);
    EXPECT_LT(flame->GetTransform().LocalScale().y, 0.1f);
}

namespace {

// "Enemy_Test" with its body and head, and a clip "Enemy_Test_Idle" that raises the head from
// y 0.6 to 0.7 over one second; no Hit, no Die.
std::string IdleOnlyModel(const std::filesystem::path& folder) {
    // Two key times, then two positions of three floats each. That is 8 bytes and 24 bytes, which
    // the two buffer views below cut out at offsets 0 and 8 of the 32-byte buffer.
    std::vector<float> data{0.0f, 1.0f, 0.0f, 0.6f, 0.0f, 0.0f, 0.7f, 0.0f};
    // The stream is a temporary, so the file is closed at the end of the statement and complete
    // before anything loads it. The same holds for the JSON below.
    std::ofstream(folder / "shellgame-idle-only.bin", std::ios::binary)
        .write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size() * sizeof(float)));
    // The JSON refers to the buffer by its bare file name, so both files must lie in the same
    // folder.
    const std::filesystem::path path = folder / "shellgame-idle-only.gltf";
    std::ofstream(path) << R"({"asset":{"version":"2.0"},"scene":0,"scenes":[{"nodes":[0]}],
      "nodes":[{"name":"Enemy_Test","children":[1]},{"name":"Enemy_Test_Body","translation":[0,0.45,0],"children":[2]},
               {"name":"Enemy_Test_Head","translation":[0,0.6,0]}],
      "animations":[{"name":"Enemy_Test_Idle","channels":[{"sampler":0,"target":{"node":2,"path":"translation"}}],
                     "samplers":[{"input":0,"output":1,"interpolation":"LINEAR"}]}],
      "accessors":[{"bufferView":0,"componentType":5126,"count":2,"type":"SCALAR","min":[0],"max":[1]},
                   {"bufferView":1,"componentType":5126,"count":2,"type":"VEC3"}],
      "bufferViews":[{"buffer":0,"byteOffset":0,"byteLength":8},{"buffer":0,"byteOffset":8,"byteLength":24}],
      "buffers":[{"byteLength":32,"uri":"shellgame-idle-only.bin"}]})";
    return path.string();
}

// Starts from a bare enemy with the built-in animation, independent of the committed models, so
// that a test can decide which clips are missing.
class EnemyMotionsFallbackTest : public EngineTest {
protected:
    EnemyMotionsFallbackTest() {
        enemy = CreateGameObject("Enemy_Test");
        builtIn = GameContent::CreateEnemyAnimatorController();
        // The new object has no children yet. This call gives it the body and the head, so it must
        // come before they are looked up.
        GameContent::AddEnemyAnimation(*enemy, *builtIn);
        body = &enemy->FindChild(GameContent::EnemyBodyName)->GetTransform();
        head = &enemy->FindChild(GameContent::EnemyHeadName)->GetTransform();
    }
    ~EnemyMotionsFallbackTest() override {
        const std::filesystem::path folder = std::filesystem::temp_directory_path();
        // Runs after each test. Removing a file that is not there is no error, which the test that
        // writes neither file relies on.
        std::filesystem::remove(folder / "shellgame-idle-only.gltf");
        std::filesystem::remove(folder / "shellgame-idle-only.bin");
    }

    bool Apply(const Model& model) {
        // Each pair leads from a node of the model to the game's object that takes over its
        // motion. The result is false when a clip or the whole file is missing.
        return EnemyModelMotions::Apply(*enemy, model,
                                        {{"Enemy_Test_Body", GameContent::EnemyBodyName}, {"Enemy_Test_Head", GameContent::EnemyHeadName}});
    }

    void Hit() { GameEventBus::Publish(CharacterHealthChangedEvent(GameCharacter::Enemy, 1, 2, -1)); }

    GameObject* enemy = nullptr;
    // Kept so that a test can tell by its address whether Apply replaced the controller.
    AnimatorController* builtIn = nullptr;
    Transform* body = nullptr;
    Transform* head = nullptr;
};

}  // namespace

TEST_F(EnemyMotionsFallbackTest, MissingClipsAreNamedOnceAndTheirStatesKeepTheBuiltInMotion) {
    const std::string path = IdleOnlyModel(std::filesystem::temp_directory_path());
    Model* model = Model::Load(path);
    ASSERT_TRUE(model->IsLoaded());
    // Leaves Apply's own warnings as the only ones to count.
    log.Clear();
    EXPECT_FALSE(Apply(*model));
    // Two clips are missing, but they share one message.
    ASSERT_EQ(log.Count(LogLevel::Warning), 1);
    const std::string warning = log.Messages(LogLevel::Warning)[0];
    // The quotes matter: 'Enemy_Test' with its closing quote matches the enemy's own name and not
    // the start of 'Enemy_Test_Hit'.
    for (const char* named : {path.c_str(), "'Enemy_Test_Hit'", "'Enemy_Test_Die'", "'Enemy_Test'"})
        EXPECT_NE(warning.find(named), std::string::npos) << named << " in: " << warning;
    EXPECT_EQ(warning.find("Enemy_Test_Idle"), std::string::npos) << warning;

    auto* animator = enemy->GetComponent<Animator>();
    // One clip found is enough to give the enemy a different controller, in which Idle comes from
    // the model and the other states keep their motion.
    EXPECT_NE(animator->GetController(), builtIn);
    Step();
    StepSeconds(0.5f);
    // Halfway through the one-second rise from 0.6 to 0.7. The tolerance of 0.01 is a tenth of a
    // second of that motion, which covers the extra step above.
    EXPECT_NEAR(head->LocalPosition().y, 0.65f, 0.01f) << "the model's idle";
    Hit();
    StepSeconds(0.1f);
    EXPECT_GT(QuatAngle(body->LocalRotation(), Quat(1.0f, 0.0f, 0.0f, 0.0f)), 5.0f) << "the built-in flinch";
    // The built-in flinch does not move the head's position; it holds it at rest, not raised.
    ExpectVecNear(head->LocalPosition(), Vec3(0.0f, 0.6f, 0.0f));
    StepSeconds(1.0f);
    EXPECT_TRUE(animator->GetCurrentStateInfo(0).IsName("Idle"));
    // Still the one from Apply: playing a state with built-in motion adds no warning.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

TEST_F(EnemyMotionsFallbackTest, AMissingFileLeavesTheBuiltInMotionsWithTheLoadsWarningAlone) {
    // Nothing ever writes this file, so the load fails and leaves its warning. The log is not
    // cleared afterwards, so a count of 1 shows that Apply added none.
    Model* model = Model::Load((std::filesystem::temp_directory_path() / "shellgame-no-enemies.glb").string());
    EXPECT_FALSE(Apply(*model));
    EXPECT_EQ(log.Count(LogLevel::Warning), 1) << "the load's";
    auto* animator = enemy->GetComponent<Animator>();
    // With no clip to take, the enemy keeps the very controller it had, not a copy.
    EXPECT_EQ(animator->GetController(), builtIn);
    Step();
    Hit();
    StepSeconds(0.1f);
    // The same bound as for the built-in flinch in the test above: the hit still works after the
    // failed load.
    EXPECT_GT(QuatAngle(body->LocalRotation(), Quat(1.0f, 0.0f, 0.0f, 0.0f)), 5.0f);
}
