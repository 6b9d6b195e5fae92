/*
 * Checks the component that throws a casing out of the shotgun: which template it copies, where
 * the copy appears, how it moves, how long it lives and when its landing is heard. Requests reach
 * it by an event on the bus, a direct SpawnShellCasing call or a test key. Random draws are
 * checked by copying the shared generator before a throw and replaying the draws on the copy, so
 * their number and order matter. The second fixture adds a table and a sound catalogue, then reads
 * started voices from the headless audio backend after each step.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "AnimatorFixture.h"
#include "ExpectVec.h"
#include "shotgun/ShotGunShellEjectEffectSpawner.h"
#include "sound/SoundEffectManager.h"
#include "audio/AudioMixer.h"
#include "audio/HeadlessAudioBackend.h"
#include "core/Random.h"
#include "input/Input.h"
#include "input/ScriptedInput.h"
#include "physics/BoxCollider.h"
#include "physics/Rigidbody.h"

using namespace eng;

namespace {

// The gun is moved and turned and the port is offset and rolled inside it, so a result computed in
// the wrong space does not match by accident.
class ShellEjectTest : public AnimatorTest {
protected:
    ShellEjectTest() {
        GameObject* gun = CreateGameObject("ShotGun");
        gun->GetTransform().SetPosition({0.2f, 1.1f, -0.4f});
        gun->GetTransform().SetEulerAngles({0.0f, 90.0f, 0.0f});
        ejectPoint = &CreateGameObject("EjectPort", &gun->GetTransform())->GetTransform();
        ejectPoint->SetLocalPosition({0.03f, 0.02f, 0.1f});
        ejectPoint->SetLocalEulerAngles({0.0f, 0.0f, 30.0f});
        spawner = gun->AddComponent<ShotGunShellEjectEffectSpawner>();
        spawner->ejectPoint = ejectPoint;
    }

    // A casing template: a small box, with or without its own body.
    GameObject* MakeCasingTemplate(const char* name, bool withBody) {
        GameObject* casing = CreateTemplate(name);
        casing->AddComponent<BoxCollider>()->size = {0.022f, 0.022f, 0.065f};
        if (withBody) casing->AddComponent<Rigidbody>()->mass = 0.02f;
        return casing;
    }
    // Casings are recognised as root objects with a BoxCollider, so one spawned under
    // spawnedParent is not listed. Tests read back() as the newest casing and therefore rely on
    // roots being kept in creation order.
    std::vector<GameObject*> Casings() const {
        std::vector<GameObject*> casings;
        for (GameObject* root : engine.Roots())
            if (root->GetComponent<BoxCollider>() && root->GetName() != "Table") casings.push_back(root);
        return casings;
    }
    // With both spreads at zero a throw has exactly the base velocity and spin, which lets tests
    // compare against fixed numbers.
    void NoRandomness() {
        spawner->localRandomVelocity = Vec3(0.0f);
        spawner->localRandomAngularVelocity = Vec3(0.0f);
    }

    // Expected positions and directions are computed from this pointer. It stays valid when a test
    // clears the spawner's own ejectPoint.
    Transform* ejectPoint;
    ShotGunShellEjectEffectSpawner* spawner;
};

}  // namespace

TEST_F(ShellEjectTest, Defaults) {
    // A fresh component is used because the fixture's spawner already has its eject point set.
    const ShotGunShellEjectEffectSpawner& s = *CreateGameObject("Plain")->AddComponent<ShotGunShellEjectEffectSpawner>();
    EXPECT_FALSE(s.ejectPoint || s.shellCasingTemplate || s.liveShellCasingTemplate || s.blankShellCasingTemplate ||
                 s.spawnedParent || s.velocityReference);
    ExpectVecNear(s.localSpawnPositionOffset, Vec3(0.0f));
    ExpectVecNear(s.localSpawnEulerOffset, Vec3(0.0f));
    EXPECT_FLOAT_EQ(s.destroyAfterSeconds, 5.0f);
    EXPECT_TRUE(s.addRigidbodyIfMissing);
    ExpectVecNear(s.localEjectVelocity, {1.2f, 0.35f, -0.2f});
    ExpectVecNear(s.localRandomVelocity, {0.25f, 0.12f, 0.25f});
    ExpectVecNear(s.localAngularVelocity, {0.0f, 18.0f, 6.0f});
    ExpectVecNear(s.localRandomAngularVelocity, {3.0f, 6.0f, 3.0f});
    EXPECT_TRUE(s.enableKeyboardTest);
    EXPECT_EQ(s.testEjectKey, KeyCode::F);
    EXPECT_EQ(s.testShellKind, ShotGunShellKind::Live);
}

TEST_F(ShellEjectTest, TheShellKindChoosesTheCasing) {
    struct Case {
        ShotGunShellKind kind;
        bool live, blank;  // which kind-specific templates are set (the general one always is)
        const char* expected;
    };
    // Live, EmpoweredLive and Electric look for the live template, Blank and Healing for the blank
    // one, and an empty slot falls back to the general casing. The value 7 is no known kind, so it
    // gets the general casing even though both special templates are set.
    const Case cases[] = {
        {ShotGunShellKind::Healing, false, false, "Casing"},   {ShotGunShellKind::Healing, true, true, "BlankCasing"},
        {ShotGunShellKind::Blank, true, true, "BlankCasing"},   {ShotGunShellKind::Blank, true, false, "Casing"},
        {ShotGunShellKind::Live, true, true, "LiveCasing"},     {ShotGunShellKind::Live, false, true, "Casing"},
        {ShotGunShellKind::EmpoweredLive, true, false, "LiveCasing"}, {ShotGunShellKind::Electric, true, false, "LiveCasing"},
        {static_cast<ShotGunShellKind>(7), true, true, "Casing"},
    };
    GameObject* general = MakeCasingTemplate("Casing", true);
    GameObject* live = MakeCasingTemplate("LiveCasing", true);
    GameObject* blank = MakeCasingTemplate("BlankCasing", true);
    spawner->shellCasingTemplate = general;
    for (const Case& c : cases) {
        SCOPED_TRACE(Format("{0} live {1} blank {2}", ToString(c.kind), c.live, c.blank));
        spawner->liveShellCasingTemplate = c.live ? live : nullptr;
        spawner->blankShellCasingTemplate = c.blank ? blank : nullptr;
        // The casing is looked up right after Publish with no step between, so the spawner has to
        // handle the event synchronously.
        GameEventBus::Publish(ShotGunShellEjectRequestedEvent(c.kind, nullptr));
        const std::vector<GameObject*> casings = Casings();
        ASSERT_FALSE(casings.empty());
        EXPECT_EQ(casings.back()->GetName(), c.expected);
    }
    // Nine requests leave nine casings, one each. No time passes in the loop, so no casing reaches
    // the end of its lifetime before the count.
    EXPECT_EQ(Casings().size(), std::size(cases));
}

// A kind's own casing wins; a kind without one (an empty slot or past the list) falls back.
TEST_F(ShellEjectTest, AKindsOwnCasingComesFirst) {
    spawner->shellCasingTemplate = MakeCasingTemplate("Casing", true);
    spawner->liveShellCasingTemplate = MakeCasingTemplate("LiveCasing", true);
    spawner->blankShellCasingTemplate = MakeCasingTemplate("BlankCasing", true);
    // The list is indexed by the kind's numeric value: Live takes entry 0, EmpoweredLive entry 2
    // and Healing entry 3. Entry 1 is empty, so Blank falls back to blankShellCasingTemplate, and
    // Electric lies past the four entries and falls back to the live casing.
    spawner->casingTemplatesByKind = {MakeCasingTemplate("RedCasing", true), nullptr, MakeCasingTemplate("GoldCasing", true),
                                      MakeCasingTemplate("GreenCasing", true)};
    // The kind -1 guards the lower bound: it must not index the list and ends at the general
    // casing.
    const std::pair<ShotGunShellKind, const char*> cases[] = {
        {ShotGunShellKind::Live, "RedCasing"},       {ShotGunShellKind::Blank, "BlankCasing"},
        {ShotGunShellKind::EmpoweredLive, "GoldCasing"}, {ShotGunShellKind::Healing, "GreenCasing"},
        {ShotGunShellKind::Electric, "LiveCasing"},  {static_cast<ShotGunShellKind>(-1), "Casing"},
    };
    for (const auto& [kind, expected] : cases) {
        GameEventBus::Publish(ShotGunShellEjectRequestedEvent(kind, nullptr));
        ASSERT_FALSE(Casings().empty());
        EXPECT_EQ(Casings().back()->GetName(), expected) << ToString(kind);
    }
}

TEST_F(ShellEjectTest, CasingAppearsAtTheEjectPointUnderTheSpawnedParent) {
    spawner->shellCasingTemplate = MakeCasingTemplate("Casing", true);
    spawner->localSpawnPositionOffset = {0.01f, -0.02f, 0.05f};
    spawner->localSpawnEulerOffset = {15.0f, 40.0f, -10.0f};
    GameObject* casing = spawner->SpawnShellCasing(ShotGunShellKind::Live);
    ASSERT_NE(casing, nullptr);
    ExpectVecNear(casing->GetTransform().Position(), ejectPoint->TransformPoint({0.01f, -0.02f, 0.05f}), 1e-5f);
    // The offset rotation is multiplied on the right, so it turns the casing about the port's own
    // axes. Swapping the factors would turn it about the world's axes instead.
    EXPECT_NEAR(QuatAngle(casing->GetTransform().Rotation(), ejectPoint->Rotation() * Euler({15.0f, 40.0f, -10.0f})), 0.0f, 0.01f);
    EXPECT_EQ(casing->GetTransform().GetParent(), nullptr);

    Transform* debris = &CreateGameObject("Debris")->GetTransform();
    // The parent is moved and turned on purpose: the casing must keep the same world position
    // under it, so the port's placement may not be taken as local to the parent.
    debris->SetPosition({5.0f, 0.0f, 0.0f});
    debris->SetEulerAngles({0.0f, 45.0f, 0.0f});
    spawner->spawnedParent = debris;
    GameObject* parented = spawner->SpawnShellCasing(ShotGunShellKind::Live);
    EXPECT_EQ(parented->GetTransform().GetParent(), debris);
    ExpectVecNear(parented->GetTransform().Position(), ejectPoint->TransformPoint({0.01f, -0.02f, 0.05f}), 1e-5f);

    // Without an eject point the spawner's own transform is the spawn point.
    spawner->ejectPoint = nullptr;
    GameObject* fromGun = spawner->SpawnShellCasing(ShotGunShellKind::Live);
    ExpectVecNear(fromGun->GetTransform().Position(), spawner->GetTransform().TransformPoint({0.01f, -0.02f, 0.05f}), 1e-5f);
}

TEST_F(ShellEjectTest, WithoutRandomnessTheVelocitiesAreTheBaseOnesTurnedIntoTheReference) {
    spawner->shellCasingTemplate = MakeCasingTemplate("Casing", true);
    NoRandomness();
    // The body is read before any step, so gravity and collisions have not yet changed the
    // velocities it was given.
    const Rigidbody* body = spawner->SpawnShellCasing(ShotGunShellKind::Live)->GetComponent<Rigidbody>();
    ExpectVecNear(body->Velocity(), ejectPoint->TransformDirection({1.2f, 0.35f, -0.2f}), 1e-5f);
    ExpectVecNear(body->AngularVelocity(), ejectPoint->TransformDirection({0.0f, 18.0f, 6.0f}), 1e-4f);

    Transform* reference = &CreateGameObject("Reference")->GetTransform();
    reference->SetEulerAngles({0.0f, -90.0f, 0.0f});
    reference->SetLocalScale({3.0f, 3.0f, 3.0f});  // directions turn, they do not scale
    spawner->velocityReference = reference;
    const Rigidbody* other = spawner->SpawnShellCasing(ShotGunShellKind::Live)->GetComponent<Rigidbody>();
    // The expected value is a pure rotation of the base velocity. If the reference's scale of 3
    // leaked in, the casing would leave three times too fast.
    ExpectVecNear(other->Velocity(), Euler({0.0f, -90.0f, 0.0f}) * Vec3(1.2f, 0.35f, -0.2f), 1e-5f);
}

TEST_F(ShellEjectTest, RandomVelocityIsDrawnPerAxisAndBeforeTheSpin) {
    spawner->shellCasingTemplate = MakeCasingTemplate("Casing", true);
    // This is a copy, so drawing from it leaves the shared generator where the spawner will find
    // it.
    Random expected = GameRandom();  // the same numbers, drawn the same way
    // The braces matter: a braced initializer evaluates its elements from left to right, so the
    // draws happen in x, y, z order. With parentheses the order would be unspecified and the
    // replay could mismatch.
    const Vec3 r{expected.Range(-0.25f, 0.25f), expected.Range(-0.12f, 0.12f), expected.Range(-0.25f, 0.25f)};
    const Vec3 s{expected.Range(-3.0f, 3.0f), expected.Range(-6.0f, 6.0f), expected.Range(-3.0f, 3.0f)};
    const Rigidbody* body = spawner->SpawnShellCasing(ShotGunShellKind::Blank)->GetComponent<Rigidbody>();
    ExpectVecNear(body->Velocity(), ejectPoint->TransformDirection(Vec3(1.2f, 0.35f, -0.2f) + r), 1e-5f);
    ExpectVecNear(body->AngularVelocity(), ejectPoint->TransformDirection(Vec3(0.0f, 18.0f, 6.0f) + s), 1e-4f);
    // Without this check a spawner that ignored randomness could agree with an expected offset of
    // zero.
    EXPECT_NE(r, Vec3(0.0f));
    // The next number agrees only if both generators have advanced equally far, so an extra or
    // missing draw in the spawner shows up here.
    EXPECT_EQ(GameRandom().NextUInt(), expected.NextUInt());  // six draws, no more
}

TEST_F(ShellEjectTest, ATemplatesOwnBodyIsKeptAndABodyIsAddedOnlyWhenAllowed) {
    NoRandomness();
    spawner->shellCasingTemplate = MakeCasingTemplate("Casing", true);
    GameObject* withBody = spawner->SpawnShellCasing(ShotGunShellKind::Live);
    // A count of one shows that the template's body was reused rather than a second one added
    // beside it, and the mass below shows that its settings were kept.
    ASSERT_EQ(withBody->GetComponents<Rigidbody>().size(), 1u);
    EXPECT_FLOAT_EQ(withBody->GetComponent<Rigidbody>()->mass, 0.02f);
    // The base velocity (1.2, 0.35, -0.2) has a length of about 1.27, so the kept body was thrown
    // as well.
    EXPECT_GT(glm::length(withBody->GetComponent<Rigidbody>()->Velocity()), 1.0f);

    spawner->shellCasingTemplate = MakeCasingTemplate("BareCasing", false);
    GameObject* added = spawner->SpawnShellCasing(ShotGunShellKind::Live);
    ASSERT_NE(added->GetComponent<Rigidbody>(), nullptr);
    ExpectVecNear(added->GetComponent<Rigidbody>()->Velocity(), ejectPoint->TransformDirection({1.2f, 0.35f, -0.2f}), 1e-5f);

    spawner->addRigidbodyIfMissing = false;
    // The spread is made nonzero again so that a draw would have an effect, which gives the check
    // on the generator its meaning.
    spawner->localRandomVelocity = Vec3(1.0f);
    Random before = GameRandom();
    GameObject* still = spawner->SpawnShellCasing(ShotGunShellKind::Live);
    EXPECT_EQ(GameRandom().NextUInt(), before.NextUInt());  // nothing drawn for a casing that does not move
    // With no body there is nothing for gravity to act on, so after a full second the position
    // must be exactly the same.
    const Vec3 placed = still->GetTransform().Position();
    StepSeconds(1.0f);
    EXPECT_EQ(still->GetComponent<Rigidbody>(), nullptr);
    EXPECT_EQ(still->GetTransform().Position(), placed);
}

TEST_F(ShellEjectTest, CasingsGoAfterTheirLifetime) {
    spawner->shellCasingTemplate = MakeCasingTemplate("Casing", false);
    // The lifetime is read when the casing is spawned, so changing it afterwards affects only
    // later casings. The first one is still there at 0.45 s and gone at 0.55 s.
    spawner->destroyAfterSeconds = 0.5f;
    const Ref<GameObject> shortLived = spawner->SpawnShellCasing(ShotGunShellKind::Live);
    // A lifetime of zero means the casing is never removed; the check comes more than ten seconds
    // after the throw.
    spawner->destroyAfterSeconds = 0.0f;
    const Ref<GameObject> kept = spawner->SpawnShellCasing(ShotGunShellKind::Live);
    StepSeconds(0.45f);
    EXPECT_TRUE(shortLived);
    StepSeconds(0.1f);
    EXPECT_FALSE(shortLived);
    StepSeconds(10.0f);
    EXPECT_TRUE(kept);
}

TEST_F(ShellEjectTest, ThrownCasingLandsOnTheTable) {
    GameObject* table = CreateGameObject("Table");
    table->GetTransform().SetPosition({0.2f, 0.75f, -0.4f});
    // The table's top is at 0.75 + 0.05 / 2 = 0.775, the height the casing's lowest point must
    // come to rest at.
    table->AddComponent<BoxCollider>()->size = {3.0f, 0.05f, 3.0f};
    spawner->shellCasingTemplate = MakeCasingTemplate("Casing", true);
    const Ref<GameObject> casing = spawner->SpawnShellCasing(ShotGunShellKind::Live);
    // Three seconds are enough to settle and still short of the default lifetime of five, so the
    // casing exists when it is measured.
    StepSeconds(3.0f);
    ASSERT_TRUE(casing);
    EXPECT_NEAR(casing->GetComponent<BoxCollider>()->WorldBounds().Min().y, 0.775f, 0.005f);
    EXPECT_TRUE(casing->GetComponent<Rigidbody>()->IsSleeping());
}

TEST_F(ShellEjectTest, WithoutATemplateItWarnsAndSpawnsNothing) {
    // Only the blank slot is filled while a live casing is requested, so the test also shows that
    // the blank template does not stand in for a live one.
    spawner->blankShellCasingTemplate = MakeCasingTemplate("BlankCasing", true);
    // Counted after the template is made, so that only objects created by the request would change
    // the number.
    const std::size_t objects = engine.ObjectCount();
    GameEventBus::Publish(ShotGunShellEjectRequestedEvent(ShotGunShellKind::Live, nullptr));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Shell eject effect has no shell casing prefab assigned."));
    EXPECT_EQ(log.Entries().back().context, "ShotGun");
    EXPECT_EQ(engine.ObjectCount(), objects);
}

TEST_F(ShellEjectTest, TheTestKeyThrowsACasingWhileEnabled) {
    ScriptedInput& input = Input::UseScriptedInput();
    spawner->liveShellCasingTemplate = MakeCasingTemplate("LiveCasing", true);
    spawner->blankShellCasingTemplate = MakeCasingTemplate("BlankCasing", true);
    input.TapKey(KeyCode::F);
    Step();
    ASSERT_EQ(Casings().size(), 1u);
    EXPECT_EQ(Casings()[0]->GetName(), "LiveCasing");
    Step(5);  // one press, one casing
    EXPECT_EQ(Casings().size(), 1u);

    spawner->testShellKind = ShotGunShellKind::Healing;
    spawner->testEjectKey = KeyCode::G;
    // Both keys are pressed in the same frame, but only the newly assigned G may count. If the old
    // key still worked, there would be three casings.
    input.TapKey(KeyCode::F);
    input.TapKey(KeyCode::G);
    Step();
    ASSERT_EQ(Casings().size(), 2u);
    EXPECT_EQ(Casings()[1]->GetName(), "BlankCasing");

    spawner->enableKeyboardTest = false;
    input.TapKey(KeyCode::G);
    Step();
    EXPECT_EQ(Casings().size(), 2u);
}

TEST_F(ShellEjectTest, AnInactiveSpawnerIgnoresEjectRequests) {
    spawner->shellCasingTemplate = MakeCasingTemplate("Casing", true);
    spawner->SetEnabled(false);
    GameEventBus::Publish(ShotGunShellEjectRequestedEvent(ShotGunShellKind::Live, nullptr));
    EXPECT_TRUE(Casings().empty());
    // Exactly one casing after enabling shows that the request made while disabled was dropped,
    // not queued, and that the spawner listens once again, not twice.
    spawner->SetEnabled(true);
    GameEventBus::Publish(ShotGunShellEjectRequestedEvent(ShotGunShellKind::Live, nullptr));
    EXPECT_EQ(Casings().size(), 1u);
}

namespace {

// A casing thrown over a table, out of a port inside the gun's own collider (as the scene's click
// box encloses the port), with the landing tick in the catalogue; what the sound card was asked
// to play, frame by frame.
class CasingLandingTest : public ShellEjectTest {
protected:
    static constexpr float TableTop = 0.775f;

    CasingLandingTest() {
        GameObject* table = CreateGameObject("Table");
        table->GetTransform().SetPosition({0.2f, 0.75f, -0.4f});
        table->AddComponent<BoxCollider>()->size = {3.0f, 0.05f, 3.0f};
        // The port at (0.03, 0.02, 0.1) lies inside this box's half extents of 0.05, 0.05 and
        // 0.15, so a casing starts out overlapping the gun. That overlap must not count as a
        // landing.
        spawner->GetGameObject().AddComponent<BoxCollider>()->size = {0.1f, 0.1f, 0.3f};
        GameObject* sounds = CreateGameObject("SoundEffectManager");
        // The object stays inactive until its list is filled, so the manager is activated with the
        // tick already in place.
        sounds->SetActive(false);
        SoundEffectManager::SoundEffect tick;
        tick.id = "Tick";
        tick.clips.emplace_back(engine.Adopt(AudioClip::Create("Tick", 1, 1000, std::vector<float>(200, 0.5f))));
        tick.pitchRange = {0.5f, 2.0f};  // the casing's own pitch is used instead
        sounds->AddComponent<SoundEffectManager>()->sounds = {tick};
        sounds->SetActive(true);
        spawner->shellCasingTemplate = MakeCasingTemplate("Casing", true);
        spawner->landingSoundId = "Tick";
    }

    // The cast is unchecked, so this works only while the mixer runs on the headless backend.
    static HeadlessAudioBackend& Backend() { return static_cast<HeadlessAudioBackend&>(AudioMixer::Get().Backend()); }

    // A voice's settings as they stand after the step in which it was first seen.
    struct Heard {
        int frame;
        float gain;
        float pitch;
        Vec3 position;
    };
    // Steps `seconds`; every voice that starts, with the frame it started on (the throw is frame 0).
    std::vector<Heard> Listen(float seconds, const std::function<void(int frame)>& eachFrame = {}) {
        std::vector<Heard> heard;
        std::map<std::uint32_t, bool> known;
        // Voices already playing are marked as known, so a tick left over from an earlier call is
        // not reported again.
        for (const auto& [id, voice] : Backend().Voices()) known[id] = true;
        // Time is counted in frames of 1/60 s: three seconds are frames 1 to 180.
        for (int frame = 1; frame <= static_cast<int>(seconds * 60.0f); ++frame) {
            Step();
            // The callback runs after the step and before the voices are read, so what it notes
            // and a tick from the same step carry the same frame number.
            if (eachFrame) eachFrame(frame);
            for (const auto& [id, voice] : Backend().Voices())
                if (!known[id]) {
                    // The id is remembered, so a voice that plays over many frames is reported
                    // once.
                    known[id] = true;
                    heard.push_back({frame, voice.params.gain, voice.params.pitch, voice.params.position});
                }
        }
        return heard;
    }
    static float Bottom(const GameObject& casing) { return casing.GetComponent<BoxCollider>()->WorldBounds().Min().y; }
};

}  // namespace

// Thrown, tumbling and settling, a casing ticks once, on the very frame it first meets the table:
// not as it leaves the port inside the gun, not in flight, not while it rolls and rests.
TEST_F(CasingLandingTest, ACasingTicksOnTheFrameItFirstTouchesTheTable) {
    struct Throw {
        const char* name;
        Vec3 velocity;  // in the port's space
        Vec3 spin;
    };
    const Throw throws[] = {
        {"the game's throw", {1.2f, 0.35f, -0.2f}, {0.0f, 18.0f, 6.0f}},
        {"lobbed high", {0.3f, 2.0f, 0.0f}, {4.0f, 0.0f, 9.0f}},
        {"flat and fast, no spin", {2.5f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},
    };
    // With no bounce sounds allowed, a second tick could only come from mistaking a later contact
    // for the first landing.
    spawner->maxBounceSounds = 0;
    NoRandomness();
    for (const Throw& t : throws) {
        SCOPED_TRACE(t.name);
        spawner->localEjectVelocity = t.velocity;
        spawner->localAngularVelocity = t.spin;
        const Ref<GameObject> casing = spawner->SpawnShellCasing(ShotGunShellKind::Live);
        int touched = -1;
        // The lowest corner of the tumbling box is watched each frame; 2 mm above the table top
        // already counts as touching, since contact need not bring the box exactly to the surface.
        const std::vector<Heard> heard = Listen(3.0f, [&](int frame) {
            if (touched < 0 && casing && Bottom(*casing) < TableTop + 0.002f) touched = frame;
        });
        ASSERT_GT(touched, 1) << "the casing reaches the table, after a flight";
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_EQ(heard[0].frame, touched);
        EXPECT_NEAR(heard[0].position.y, TableTop, 0.01f);  // where it struck
        EXPECT_FLOAT_EQ(heard[0].gain, 1.0f);
        // Removed before the next throw so that it neither lies in the way nor sounds again; the
        // step lets the destruction take effect.
        if (casing) Destroy(casing.Get());
        Step();
    }
}

// A casing that comes down hard again (here: lifted and let fall) ticks again, fainter and at its
// own pitch, up to the limit; a soft fall does not. Each casing keeps the pitch drawn for it as
// it was thrown, after its velocity and spin.
TEST_F(CasingLandingTest, OnlyHardStrikesTickAgainFainterAndAtTheCasingsPitch) {
    spawner->landingPitchRange = {0.9f, 1.1f};
    spawner->bounceSoundSpeed = 0.6f;
    spawner->bounceVolumeScale = 0.5f;
    spawner->maxBounceSounds = 1;
    Random expected = GameRandom();
    // Three draws for velocity and three for spin come first. They are skipped with Value because
    // only the position in the sequence matters here, not the numbers.
    for (int draw = 0; draw < 6; ++draw) expected.Value();
    const float pitch = expected.Range(0.9f, 1.1f);
    const Ref<GameObject> casing = spawner->SpawnShellCasing(ShotGunShellKind::Live);
    EXPECT_EQ(GameRandom().NextUInt(), expected.NextUInt()) << "seven draws for a casing that ticks";
    // The reference is good only while the casing lives. The last fall begins after 2 + 1 + 1 = 4
    // s, inside the default lifetime of five.
    Rigidbody& body = *casing->GetComponent<Rigidbody>();
    const auto fallFrom = [&](float height) {
        body.GetTransform().SetPosition({0.2f, TableTop + 0.02f + height, -0.4f});
        // Clearing the motion left over from the last impact makes the strike depend on the height
        // alone.
        body.SetVelocity(Vec3(0.0f));
        body.SetAngularVelocity(Vec3(0.0f));
        return Listen(1.0f);
    };
    // The landing tick does not use up the bounce limit: with maxBounceSounds at 1, this one and
    // one later hard strike are both heard.
    const std::vector<Heard> landing = Listen(2.0f);
    ASSERT_EQ(landing.size(), 1u);
    EXPECT_FLOAT_EQ(landing[0].pitch, pitch);

    EXPECT_TRUE(fallFrom(0.005f).empty()) << "a soft fall, about 0.3 m/s";
    const std::vector<Heard> hard = fallFrom(0.1f);  // about 1.4 m/s
    ASSERT_EQ(hard.size(), 1u);
    EXPECT_FLOAT_EQ(hard[0].pitch, pitch);
    // bounceVolumeScale caps a bounce at half the landing's volume, and the tiny margin allows for
    // float rounding. The lower bound keeps the tick from fading to almost nothing.
    EXPECT_LE(hard[0].gain, 0.5f + 1e-6f);
    EXPECT_GT(hard[0].gain, 0.05f);
    // This fall is harder than the one that sounded, so the silence comes from the spent limit and
    // not from the speed threshold.
    EXPECT_TRUE(fallFrom(0.3f).empty()) << "one bounce tick per casing";
}
