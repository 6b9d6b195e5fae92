/*
 * Each test builds a player on an inactive object, activates it and then compares the player's
 * public state with the AudioSource on the same object. Playback is started either by a
 * GameFlowStartedEvent on the bus or by a direct call, and time moves only when a test steps the
 * engine. The settings therefore have to be written before activation, which is what the two
 * creation helpers arrange.
 */
#include "sound/BackgroundMusicPlayer.h"
#include "SoundTest.h"

namespace {

using eng::AudioSource;

class BackgroundMusicPlayerTest : public SoundTest {
protected:
    // The object is inactive while the component is added and configured, so the test's values are
    // in the fields by the time activation runs the player's startup. Pass an object to test one
    // that already carries components; it is active on return, whatever its state before.
    template <class Configure>
    BackgroundMusicPlayer* CreatePlayerWith(Configure configure, eng::GameObject* go = nullptr) {
        if (!go) go = eng::CreateGameObject("Music");
        go->SetActive(false);
        auto* player = go->AddComponent<BackgroundMusicPlayer>();
        configure(*player);
        go->SetActive(true);
        return player;
    }
    BackgroundMusicPlayer* CreatePlayer(eng::AudioClip* clip) {
        return CreatePlayerWith([clip](BackgroundMusicPlayer& p) { p.musicClip = clip; });
    }
};

}  // namespace

TEST_F(BackgroundMusicPlayerTest, StartsWithTheGameAsALoopingPlainTrack) {
    BackgroundMusicPlayer* player = CreatePlayer(MakeClip(2.0f, "Theme"));
    EXPECT_EQ(BackgroundMusicPlayer::Instance(), player);
    AudioSource* source = player->GetGameObject().GetComponent<AudioSource>();
    ASSERT_NE(source, nullptr);  // added for it
    EXPECT_FALSE(source->playOnAwake);
    EXPECT_TRUE(source->loop);
    EXPECT_FLOAT_EQ(source->volume, 0.35f);
    EXPECT_EQ(source->spatialBlend, 0.0f);
    EXPECT_FALSE(source->IsPlaying());
    GameEventBus::Publish(GameFlowStartedEvent{});
    EXPECT_TRUE(source->IsPlaying());
    StepSeconds(5.0f);
    EXPECT_TRUE(source->IsPlaying());
    // The 2 s clip has wrapped twice after 5 s, so the position is 5 - 2 * 2 = 1 s.
    EXPECT_NEAR(source->Time(), 1.0f, 1e-3);
}

TEST_F(BackgroundMusicPlayerTest, UsesTheSourceOnItsObjectAndItsSettings) {
    eng::GameObject* go = eng::CreateGameObject("Music");
    AudioSource* existing = go->AddComponent<AudioSource>();
    // Starts at full 3D so that the later check for 0 proves the player overwrote it.
    existing->spatialBlend = 1.0f;
    BackgroundMusicPlayer* player = CreatePlayerWith([this](BackgroundMusicPlayer& p) {
        p.musicClip = MakeClip(1.0f, "Theme");
        p.volume = 0.6f;
        p.loop = false;
        p.playOnGameStart = false;
    }, go);
    // A source that is already there is adopted; a second one would leave the settings split
    // between two.
    EXPECT_EQ(go->GetComponents<AudioSource>().size(), 1u);
    EXPECT_EQ(existing->clip.Get(), player->musicClip.Get());
    EXPECT_FLOAT_EQ(existing->volume, 0.6f);
    EXPECT_FALSE(existing->loop);
    EXPECT_EQ(existing->spatialBlend, 0.0f);
    GameEventBus::Publish(GameFlowStartedEvent{});
    EXPECT_FALSE(existing->IsPlaying());
    player->Play();
    EXPECT_TRUE(existing->IsPlaying());
    player->Stop();
    EXPECT_FALSE(existing->IsPlaying());
}

TEST_F(BackgroundMusicPlayerTest, PlayNeverRestartsARunningTrack) {
    BackgroundMusicPlayer* player = CreatePlayer(MakeClip(10.0f));
    player->Play();
    StepSeconds(2.0f);
    // Neither a second Play nor the start event may rewind. No time passes after the 2 s step, so
    // a restart would show up as position 0.
    player->Play();
    GameEventBus::Publish(GameFlowStartedEvent{});
    AudioSource* source = player->GetGameObject().GetComponent<AudioSource>();
    EXPECT_NEAR(source->Time(), 2.0f, 1e-3);
}

TEST_F(BackgroundMusicPlayerTest, VolumeIsClampedAndAppliedAtOnce) {
    BackgroundMusicPlayer* player = CreatePlayer(MakeClip(1.0f));
    AudioSource* source = player->GetGameObject().GetComponent<AudioSource>();
    player->SetVolume(1.5f);
    EXPECT_EQ(player->Volume(), 1.0f);
    EXPECT_EQ(source->volume, 1.0f);
    player->SetVolume(-0.2f);
    EXPECT_EQ(player->Volume(), 0.0f);
    EXPECT_EQ(source->volume, 0.0f);
}

TEST_F(BackgroundMusicPlayerTest, WithoutAClipItWarnsAndStaysSilent) {
    BackgroundMusicPlayer* player = CreatePlayer(nullptr);
    GameEventBus::Publish(GameFlowStartedEvent{});
    EXPECT_FALSE(player->GetGameObject().GetComponent<AudioSource>()->IsPlaying());
    // The whole list is compared, so creation and the start event together may warn just once.
    EXPECT_EQ(log.Messages(eng::LogLevel::Warning), std::vector<std::string>{"BackgroundMusicPlayer has no music clip assigned."});
    EXPECT_EQ(log.Entries().back().context, "Music");
}

TEST_F(BackgroundMusicPlayerTest, SettingNoClipKeepsTheOldOneAndPlaysIt) {
    eng::AudioClip* theme = MakeClip(3.0f, "Theme");
    BackgroundMusicPlayer* player = CreatePlayer(theme);
    AudioSource* source = player->GetGameObject().GetComponent<AudioSource>();
    // A null clip empties the player's field but leaves the source's clip alone, and the true
    // argument then starts that old clip.
    player->SetMusicClip(nullptr, true);
    EXPECT_FALSE(player->musicClip);
    EXPECT_EQ(source->clip.Get(), theme);
    EXPECT_TRUE(source->IsPlaying());
    eng::AudioClip* other = MakeClip(3.0f, "Other");
    player->SetMusicClip(other, false);
    EXPECT_EQ(source->clip.Get(), other);
    player->SetMusicClip(other, true);  // already playing: not restarted
    StepSeconds(1.0f);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(log.Count(eng::LogLevel::Warning), 0);
}

TEST_F(BackgroundMusicPlayerTest, ASecondPlayerRemovesOnlyItself) {
    BackgroundMusicPlayer* first = CreatePlayer(MakeClip(3.0f, "Theme"));
    eng::GameObject* other = eng::CreateGameObject("Radio");
    BackgroundMusicPlayer* second = CreatePlayerWith([this](BackgroundMusicPlayer& p) { p.musicClip = MakeClip(3.0f, "Other"); }, other);
    // The reference turns false once the component is destroyed, which a raw pointer could not
    // show.
    eng::Ref<BackgroundMusicPlayer> secondAlive(second);
    GameEventBus::Publish(GameFlowStartedEvent{});  // before the removal takes effect
    EXPECT_EQ(VoiceClips(), std::vector<std::string>{"Theme"});
    // The second player gives up before it adds a source, so its object stays as it was.
    EXPECT_EQ(other->GetComponent<AudioSource>(), nullptr);
    Step();
    EXPECT_FALSE(secondAlive);
    EXPECT_FALSE(other->IsDestroyPending());
    EXPECT_EQ(BackgroundMusicPlayer::Instance(), first);
}
