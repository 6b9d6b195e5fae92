/*
 * A manager with one distinct sound per key listens to the event bus while the tests publish game
 * events and compare the voices that start. Clip names are derived from keys, so a list of voice
 * names tells which keys fired and in which order. The scene objects stand at different positions,
 * which makes the place of a voice show where it was taken from. Other tests cover direct sound
 * requests, disabling the manager, authored bindings and how a focus target is recognised as the
 * shotgun.
 */
#include <functional>
#include <optional>

#include "ExpectVec.h"
#include "interaction/FocusableObject.h"
#include "shotgun/ShotGunState.h"
#include "SoundTest.h"

namespace {

using Key = SoundEffectManager::GameEventSound;
using K = ShotGunShellKind;
using P = ShotGunMovePurpose;
using eng::Vec3;

// The fixture casts every value from 0 to 38 to a key, and ObjectFocusEnded is 38. A key added
// after it needs a higher count here, or it gets no sound and no binding.
constexpr int KeyCount = 39;

// Serves as sound id, clip name and expected voice name alike: ReloadButtonClicked has the value 6
// and becomes "key6".
std::string IdOf(Key key) { return "key" + std::to_string(static_cast<int>(key)); }

// Every key is bound to a sound of its own whose clip is named after it.
class GameEventSoundTest : public SoundTest {
public:  // the cases below reach the scene through the fixture
    // Sounds and bindings are filled in through the configure callback because the manager reads
    // its arrays once, on creation. The positions can be set later, as they are looked up when a
    // sound plays.
    GameEventSoundTest() {
        manager = CreateManager([this](SoundEffectManager& m) {
            for (int value = 0; value < KeyCount; ++value) {
                const auto key = static_cast<Key>(value);
                m.sounds.push_back(Sound(IdOf(key), {MakeClip(1.0f, IdOf(key))}));
                m.gameEventBindings.push_back({key, IdOf(key), 1.0f});
            }
        });
        // Away from the origin, so a voice left at a default position of zero cannot pass for one
        // placed at the manager.
        manager->GetTransform().SetPosition(ManagerPosition);
        eng::GameObject* shotGunObject = eng::CreateGameObject("ShotGun");
        shotGunObject->GetTransform().SetPosition(ShotGunPosition);
        shotGunState = shotGunObject->AddComponent<ShotGunState>();
        shotGun = &shotGunObject->GetTransform();
        // A child without a ShotGunState of its own: it counts as the shotgun only if the check
        // looks up the hierarchy.
        barrel = eng::CreateGameObject("Barrel", shotGun);
        eng::GameObject* phoneObject = eng::CreateGameObject("Phone");
        phoneObject->GetTransform().SetPosition(PhonePosition);
        phone = &phoneObject->GetTransform();
        asset = MakeClip(0.1f, "NotAPlace");
    }

    static inline const Vec3 ManagerPosition{0.0f, 5.0f, 0.0f};
    static inline const Vec3 ShotGunPosition{1.0f, 2.0f, 3.0f};
    static inline const Vec3 PhonePosition{-2.0f, 1.0f, 0.5f};
    SoundEffectManager* manager = nullptr;
    ShotGunState* shotGunState = nullptr;
    eng::Transform* shotGun = nullptr;
    eng::GameObject* barrel = nullptr;
    eng::Transform* phone = nullptr;
    eng::AudioClip* asset = nullptr;  // an object that is not in the scene
};

// One row of the event table. The expected keys are in playing order, and an empty list means that
// the event must stay silent. Without a position the voice has to sit at the manager with a
// spatial blend of 0; with one it has to be there with a blend of 1.
struct Case {
    const char* name;
    std::function<void(GameEventSoundTest&)> publish;
    std::vector<Key> expected;
    std::optional<Vec3> at;  // none: unpositioned
};

// Wraps an event that needs nothing from the fixture. The event is captured by value because the
// temporary passed in is gone long before the row runs. Events that carry fixture objects use
// their own lambda and take them from the argument.
template <class TEvent>
std::function<void(GameEventSoundTest&)> Publish(TEvent e) {
    return [e](GameEventSoundTest&) { GameEventBus::Publish(e); };
}

}  // namespace

// Runs one table of events through a single manager. A failure carries the row's name through the
// trace, and the remaining rows still run.
TEST_F(GameEventSoundTest, EachGameEventPlaysTheSoundsBoundToItsKeys) {
    const Vec3 shotGunAt = ShotGunPosition;
    const Vec3 phoneAt = PhonePosition;
    // Builds the publisher for a started move. The purpose is captured by value since the inner
    // lambda outlives this call. Both vectors in the event differ from the shotgun's position (1,
    // 2, 3), so the expected place can only come from the transform.
    auto move = [](P purpose) {
        return [purpose](GameEventSoundTest& t) {
            GameEventBus::Publish(ShotGunMoveStartedEvent(t.shotGun, purpose, Vec3(0.0f), Vec3(1.0f), 0.3f));
        };
    };
    // Several events share or split keys. Live, EmpoweredLive and Electric shells all give the
    // live shot, Blank and Healing the blank one. A bolt pull or a started move plays its general
    // key first and then the specific one. For focus, FocusStateChangedEvent sounds only for the
    // shotgun and ObjectFocusStartedEvent or ObjectFocusEndedEvent only for other objects, so a
    // focus that raises both kinds is heard once.
    const Case cases[] = {
        {"game flow started", Publish(GameFlowStartedEvent{}), {Key::GameFlowStarted}, {}},
        {"input locked", Publish(PlayerInputLockChangedEvent(true)), {Key::PlayerInputLocked}, {}},
        {"input unlocked", Publish(PlayerInputLockChangedEvent(false)), {Key::PlayerInputUnlocked}, {}},
        {"ammo box", [](GameEventSoundTest&) {
             // The box is created when the row runs, not when the table is built, and its position
             // must equal the one expected at the end of the row.
             eng::GameObject* box = eng::CreateGameObject("AmmoBox");
             box->GetTransform().SetPosition(Vec3(0.5f, 0.0f, 0.25f));
             GameEventBus::Publish(AmmoBoxSpawnedEvent(box));
         }, {Key::AmmoBoxSpawned}, Vec3(0.5f, 0.0f, 0.25f)},
        {"ammo box gone", Publish(AmmoBoxSpawnedEvent(nullptr)), {Key::AmmoBoxSpawned}, {}},
        {"bullets requested", Publish(BulletsSpawnRequestedEvent{}), {Key::BulletsSpawnRequested}, {}},
        {"bullets spawned", Publish(BulletsSpawnedEvent{}), {Key::BulletsSpawned}, {}},
        {"reload clicked", Publish(ReloadButtonClickedEvent{}), {Key::ReloadButtonClicked}, {}},
        {"reload started", Publish(ReloadStartedEvent{}), {Key::ReloadStarted}, {}},
        {"reload completed", Publish(ReloadCompletedEvent{}), {Key::ReloadCompleted}, {}},
        {"shoot player clicked", Publish(ShootPlayerButtonClickedEvent{}), {Key::ShootPlayerButtonClicked}, {}},
        {"shoot enemy clicked", Publish(ShootEnemyButtonClickedEvent{}), {Key::ShootEnemyButtonClicked}, {}},
        {"shoot player started", Publish(ShootPlayerStartedEvent{}), {Key::ShootPlayerStarted}, {}},
        {"shoot enemy started", Publish(ShootEnemyStartedEvent{}), {Key::ShootEnemyStarted}, {}},
        {"fired live", Publish(ShotGunFiredEvent(K::Live)), {Key::ShotGunFiredLive}, {}},
        {"fired empowered", Publish(ShotGunFiredEvent(K::EmpoweredLive)), {Key::ShotGunFiredLive}, {}},
        {"fired electric", Publish(ShotGunFiredEvent(K::Electric)), {Key::ShotGunFiredLive}, {}},
        {"fired blank", Publish(ShotGunFiredEvent(K::Blank)), {Key::ShotGunFiredBlank}, {}},
        {"fired healing", Publish(ShotGunFiredEvent(K::Healing)), {Key::ShotGunFiredBlank}, {}},
        {"eject requested", [](GameEventSoundTest& t) {
             // The event carries the transform that places the sound. The next row sends null
             // instead and still expects the sound, but unpositioned.
             GameEventBus::Publish(ShotGunShellEjectRequestedEvent(K::Blank, t.shotGun));
         }, {Key::ShotGunShellEjectRequested}, shotGunAt},
        {"eject without shotgun", Publish(ShotGunShellEjectRequestedEvent(K::Blank, nullptr)),
         {Key::ShotGunShellEjectRequested}, {}},
        {"load started", [](GameEventSoundTest& t) {
             GameEventBus::Publish(ShotGunShellLoadStartedEvent(t.shotGun, 0, 4));
         }, {Key::ShotGunShellLoadStarted}, shotGunAt},
        {"load completed", [](GameEventSoundTest& t) {
             GameEventBus::Publish(ShotGunShellLoadCompletedEvent(t.shotGun, 0, 4));
         }, {Key::ShotGunShellLoadCompleted}, shotGunAt},
        {"bolt with eject", [](GameEventSoundTest& t) { GameEventBus::Publish(ShotGunBoltPulledEvent(t.shotGun, true)); },
         {Key::ShotGunBoltPulled, Key::ShotGunBoltPulledWithShellEject}, shotGunAt},
        {"bolt without eject", [](GameEventSoundTest& t) { GameEventBus::Publish(ShotGunBoltPulledEvent(t.shotGun, false)); },
         {Key::ShotGunBoltPulled, Key::ShotGunBoltPulledWithoutShellEject}, shotGunAt},
        {"reload move", move(P::ReloadMove), {Key::ShotGunMoveStarted, Key::ShotGunReloadMoveStarted}, shotGunAt},
        {"reload return", move(P::ReloadReturn), {Key::ShotGunMoveStarted, Key::ShotGunReloadReturnMoveStarted}, shotGunAt},
        {"aim move", move(P::ShootAimMove), {Key::ShotGunMoveStarted, Key::ShotGunShootAimMoveStarted}, shotGunAt},
        {"eject move", move(P::EjectMove), {Key::ShotGunMoveStarted, Key::ShotGunEjectMoveStarted}, shotGunAt},
        {"eject return", move(P::EjectReturn), {Key::ShotGunMoveStarted, Key::ShotGunEjectReturnMoveStarted}, shotGunAt},
        {"move completed", [](GameEventSoundTest& t) {
             // A completed move plays just the general key, although it carries a purpose as the
             // started one does.
             GameEventBus::Publish(ShotGunMoveCompletedEvent(t.shotGun, P::EjectReturn));
         }, {Key::ShotGunMoveCompleted}, shotGunAt},
        {"shoot player completed", Publish(ShootPlayerCompletedEvent{}), {Key::ShootPlayerCompleted}, {}},
        {"shoot enemy completed", Publish(ShootEnemyCompletedEvent{}), {Key::ShootEnemyCompleted}, {}},
        {"hovered", Publish(InspectableHoveredEvent(nullptr)), {Key::InspectableHovered}, {}},
        {"hover cleared", Publish(InspectableHoverClearedEvent{}), {Key::InspectableHoverCleared}, {}},
        {"notification camera", Publish(NotificationCameraArrivedEvent(NotificationMessageKind::TurnChanged, "x")),
         {Key::NotificationCameraArrived}, {}},
        {"reveal", Publish(RevealCurrentShotGunShellRequestedEvent{}), {Key::RevealCurrentShotGunShellRequested}, {}},
        {"invert", Publish(InvertCurrentShotGunShellRequestedEvent{}), {Key::InvertCurrentShotGunShellRequested}, {}},
        // Focus: the shotgun has its own keys; anything else plays the object keys at its place.
        {"shotgun focused", [](GameEventSoundTest& t) { GameEventBus::Publish(FocusStateChangedEvent(true, t.shotGunState)); },
         {Key::ShotGunFocusStarted}, {}},
        {"shotgun unfocused", [](GameEventSoundTest& t) { GameEventBus::Publish(FocusStateChangedEvent(false, t.shotGunState)); },
         {Key::ShotGunFocusEnded}, {}},
        {"shotgun part focused", [](GameEventSoundTest& t) { GameEventBus::Publish(FocusStateChangedEvent(true, t.barrel)); },
         {Key::ShotGunFocusStarted}, {}},
        {"shotgun transform unfocused", [](GameEventSoundTest& t) { GameEventBus::Publish(FocusStateChangedEvent(false, t.shotGun)); },
         {Key::ShotGunFocusEnded}, {}},
        {"phone focus state", [](GameEventSoundTest& t) { GameEventBus::Publish(FocusStateChangedEvent(true, t.phone)); }, {}, {}},
        {"no focus target", Publish(FocusStateChangedEvent(false, nullptr)), {}, {}},
        {"shotgun focus started", [](GameEventSoundTest& t) { GameEventBus::Publish(ObjectFocusStartedEvent(t.shotGunState)); }, {}, {}},
        {"shotgun part focus ended", [](GameEventSoundTest& t) { GameEventBus::Publish(ObjectFocusEndedEvent(t.barrel)); }, {}, {}},
        {"phone focus started", [](GameEventSoundTest& t) { GameEventBus::Publish(ObjectFocusStartedEvent(t.phone)); },
         {Key::ObjectFocusStarted}, phoneAt},
        {"phone focus ended", [](GameEventSoundTest& t) {
             // Passes the game object where the row before passes the transform; both must lead to
             // the phone's position.
             GameEventBus::Publish(ObjectFocusEndedEvent(&t.phone->GetGameObject()));
         }, {Key::ObjectFocusEnded}, phoneAt},
        {"focus of an asset", [](GameEventSoundTest& t) {
             // A clip is an object without a transform, so the key still plays but falls back to
             // the unpositioned form.
             GameEventBus::Publish(ObjectFocusStartedEvent(t.asset));
         }, {Key::ObjectFocusStarted}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Voices of the previous row last 1 s and no time passes between rows, so without this
        // they would be counted again.
        manager->StopAllActiveSounds();
        c.publish(*this);
        std::vector<std::string> expected;
        for (Key key : c.expected) expected.push_back(IdOf(key));
        const std::vector<Voice> voices = Voices();
        // Compares names in order, so a missing, extra or swapped sound fails. The loop below
        // would pass on an empty list and cannot replace this check.
        EXPECT_EQ(VoiceClips(), expected);
        for (const Voice& v : voices) {
            // A row without a position expects the manager's own place, for example (0, 5, 0) for
            // the input lock.
            ExpectVecNear(v.position, c.at.value_or(ManagerPosition));
            EXPECT_EQ(v.spatialBlend, c.at ? 1.0f : 0.0f);
        }
    }
    // Rows with a null object or no sound at all must be quiet in the log as well.
    EXPECT_EQ(log.Count(eng::LogLevel::Warning), 0);
}

// Sends three requests, one as a raw event and two through the static helpers, which need no
// pointer to the manager. Voices are listed in the order they started, so the index matches the
// request.
TEST_F(GameEventSoundTest, ARequestPlaysItsSoundWithItsPositionAndVolume) {
    GameEventBus::Publish(SoundEffectRequestedEvent(IdOf(Key::GameFlowStarted), Vec3(4.0f, 0.0f, 0.0f), 0.25f));
    SoundEffectManager::Request(IdOf(Key::ReloadStarted));
    SoundEffectManager::RequestAtPosition(IdOf(Key::ReloadCompleted), Vec3(0.0f, 0.0f, 7.0f));
    const std::vector<Voice> voices = Voices();
    ASSERT_EQ(voices.size(), 3u);
    EXPECT_EQ(voices[0].clip, IdOf(Key::GameFlowStarted));
    // The requested 0.25 arrives unchanged because the sound's own volume and the master volume
    // both contribute a factor of 1 here.
    EXPECT_FLOAT_EQ(voices[0].gain, 0.25f);
    ExpectVecNear(voices[0].position, Vec3(4.0f, 0.0f, 0.0f));
    EXPECT_EQ(voices[0].spatialBlend, 1.0f);
    EXPECT_EQ(voices[1].clip, IdOf(Key::ReloadStarted));
    // A request without a volume plays at full scale, and without a position it is not spatial.
    EXPECT_FLOAT_EQ(voices[1].gain, 1.0f);
    EXPECT_EQ(voices[1].spatialBlend, 0.0f);
    EXPECT_EQ(voices[2].clip, IdOf(Key::ReloadCompleted));
    ExpectVecNear(voices[2].position, Vec3(0.0f, 0.0f, 7.0f));
    EXPECT_EQ(voices[2].spatialBlend, 1.0f);
}

TEST_F(GameEventSoundTest, ADisabledManagerHearsNoEvents) {
    // Disabling has to cut off both routes, the bound game events and the direct requests.
    manager->SetEnabled(false);
    GameEventBus::Publish(ShotGunFiredEvent(K::Live));
    GameEventBus::Publish(SoundEffectRequestedEvent(IdOf(Key::GameFlowStarted)));
    EXPECT_TRUE(Voices().empty());
    manager->SetEnabled(true);
    GameEventBus::Publish(ShotGunFiredEvent(K::Live));
    // Exactly one voice: the shot published while disabled is not caught up on, and enabling again
    // does not make the manager hear an event twice.
    EXPECT_EQ(VoiceClips(), std::vector<std::string>{IdOf(Key::ShotGunFiredLive)});
}

// The other tests refer to keys by name, so they would still pass if two enumerators swapped
// numbers. This one compares the numbers themselves and needs no scene, hence no fixture.
TEST(GameEventSoundKeys, HaveTheirFixedValues) {
    EXPECT_EQ(static_cast<int>(Key::BulletsSpawned), 5);
    EXPECT_EQ(static_cast<int>(Key::NotificationCameraArrived), 34);
    EXPECT_EQ(static_cast<int>(Key::ReloadButtonClicked), 6);
    EXPECT_EQ(static_cast<int>(Key::ShotGunFiredBlank), 14);
    EXPECT_EQ(static_cast<int>(Key::ShotGunEjectReturnMoveStarted), 27);
    EXPECT_EQ(static_cast<int>(Key::ShotGunFocusEnded), 33);
    EXPECT_EQ(static_cast<int>(Key::RevealCurrentShotGunShellRequested), 35);
    EXPECT_EQ(static_cast<int>(Key::ObjectFocusEnded), 38);
}

// Leaves the manager to each test. GameEventSoundTest already creates one in its constructor, and
// a second manager in the scene would remove itself.
class GameEventBindingTest : public SoundTest {};

TEST_F(GameEventBindingTest, AKeyPlaysAllItsBindingsInOrderWithTheirVolumes) {
    CreateManager([this](SoundEffectManager& m) {
        m.sounds = {Sound("click", {MakeClip(0.1f, "click")}), Sound("thud", {MakeClip(0.1f, "thud")})};
        // The thud is bound before the click but defined after it, so the voices show that the
        // order of the bindings counts. The entry for another key in between must not sound.
        m.gameEventBindings = {{Key::ReloadButtonClicked, "thud", 0.5f},
                               {Key::ShootEnemyButtonClicked, "click", 1.0f},
                               {Key::ReloadButtonClicked, "  ", 1.0f},  // no id: left out
                               {Key::ReloadButtonClicked, "click", 0.25f}};
    });
    GameEventBus::Publish(ReloadButtonClickedEvent{});
    const std::vector<Voice> voices = Voices();
    ASSERT_EQ(voices.size(), 2u);
    EXPECT_EQ(voices[0].clip, "thud");
    EXPECT_FLOAT_EQ(voices[0].gain, 0.5f);
    EXPECT_EQ(voices[1].clip, "click");
    EXPECT_FLOAT_EQ(voices[1].gain, 0.25f);
    GameEventBus::Publish(ShootPlayerButtonClickedEvent{});  // no bindings
    // No time has passed, so the two 0.1 s voices are still listed, and a sound for the unbound
    // key would make it three.
    EXPECT_EQ(Voices().size(), 2u);
    EXPECT_EQ(log.Count(eng::LogLevel::Warning), 0);
}

TEST_F(GameEventBindingTest, ABindingToAnUnknownIdWarnsOnEveryPlay) {
    SoundEffectManager* manager = CreateManager([](SoundEffectManager& m) {
        // The binding names an id that no sound has, since the sound list stays empty.
        m.gameEventBindings = {{Key::ShotGunFiredLive, "Bang", 1.0f}};
    });
    GameEventBus::Publish(ShotGunFiredEvent(K::Live));
    EXPECT_TRUE(Voices().empty());
    // The list is exact: creating the manager with such a binding and publishing one event give
    // one warning between them.
    ASSERT_EQ(log.Messages(eng::LogLevel::Warning), std::vector<std::string>{"SoundEffectManager has no sound with id 'Bang'."});
    EXPECT_EQ(log.Entries().back().context, manager->GetName());
}

// A focusable counts as the shotgun by the transform it moves, not by where it sits.
TEST_F(GameEventSoundTest, AFocusableIsTheShotGunWhenItMovesTheShotGun) {
    // A focusable can sit on one object and move another, and the two are set apart here. In each
    // row exactly one of the two lists holds a key, as a target is treated either as the shotgun
    // or as some other object.
    struct FocusCase {
        const char* name;
        eng::Transform* sitsOn;
        eng::Transform* moves;
        std::vector<Key> onFocusState;   // FocusStateChangedEvent(true)
        std::vector<Key> onFocusStarted;  // ObjectFocusStartedEvent
    };
    // A root of its own, outside the shotgun's hierarchy, so a check of the parents of the
    // focusable would not find the shotgun.
    eng::Transform* rig = &eng::CreateGameObject("GunRig")->GetTransform();
    const FocusCase cases[] = {
        {"on a rig, moving the shotgun", rig, shotGun, {Key::ShotGunFocusStarted}, {}},
        {"on a rig, moving a shotgun part", rig, &barrel->GetTransform(), {Key::ShotGunFocusStarted}, {}},
        {"on the shotgun, moving the phone", &barrel->GetTransform(), phone, {}, {Key::ObjectFocusStarted}},
    };
    for (const FocusCase& c : cases) {
        SCOPED_TRACE(c.name);
        eng::GameObject* holder = eng::CreateGameObject("Focusable", c.sitsOn);
        auto* focusable = holder->AddComponent<FocusableObject>();
        focusable->target = c.moves;
        // Stops what is playing before it publishes, so the returned names belong to this one
        // event and the two checks of a row do not mix.
        const auto played = [&](const std::function<void()>& publish) {
            manager->StopAllActiveSounds();
            publish();
            return VoiceClips();
        };
        const auto ids = [](const std::vector<Key>& keys) {
            std::vector<std::string> out;
            for (Key key : keys) out.push_back(IdOf(key));
            return out;
        };
        EXPECT_EQ(played([&] { GameEventBus::Publish(FocusStateChangedEvent(true, focusable)); }), ids(c.onFocusState));
        EXPECT_EQ(played([&] { GameEventBus::Publish(ObjectFocusStartedEvent(focusable)); }), ids(c.onFocusStarted));
        // The holder stays in the scene, but its focusable is inactive while the next row runs.
        holder->SetActive(false);
    }
}
