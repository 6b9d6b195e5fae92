#include "../flow/TableFlowTest.h"

#include "items/ShopRefreshButton.h"
#include "screens/BulletInfoUIController.h"
#include "screens/LevelProgressText.h"
#include "screens/NotificationScreenController.h"
#include "ui/Image.h"
#include "ui/RectTransform.h"
#include "ui/Sprite.h"
#include "ui/Text.h"

namespace {

// The shell row of the real table, read back as a player would see it.
class ShellRowTest : public TableFlowTest {
protected:
    ShellRowTest() : row(eng::FindFirst<BulletInfoUIController>()) {}

    struct Slot {
        std::string picture;  // the sprite's name, empty when the icon is hidden
        float alpha;
        bool operator==(const Slot&) const = default;
    };
    std::vector<Slot> Slots() const {
        std::vector<Slot> shown;
        for (const eng::Ref<eng::Image>& icon : row->RuntimeBulletIcons())
            if (icon->GetGameObject().ActiveInHierarchy()) shown.push_back({icon->sprite->GetName(), icon->Color().a});
        return shown;
    }
    // The slot the tag stands over, -1 when it is hidden.
    int TagSlot() const {
        const eng::GameObject& tag = row->currentBulletTag->GetGameObject();
        if (!tag.ActiveInHierarchy()) return -1;
        const std::vector<eng::Ref<eng::Image>>& icons = row->RuntimeBulletIcons();
        for (std::size_t i = 0; i < icons.size(); ++i)
            if (std::abs(icons[i]->GetTransform().Position().x - tag.GetTransform().Position().x) < 0.01f) return static_cast<int>(i);
        return -2;
    }
    // Reloads and puts `first` at the front of a load as long as the level's own.
    void ReloadStartingWith(const std::vector<K>& first, float enemyShootPlayerChance = 1.0f) {
        ASSERT_TRUE(RunUntilPlayerMayAct());
        flow->enemyShootPlayerChance = enemyShootPlayerChance;
        Press(ReloadButtonClickedEvent{});
        ASSERT_TRUE(RunUntilPlayerMayAct());
        std::vector<K> shells = first;
        shells.resize(static_cast<std::size_t>(gun->LoadedShellCount()), K::Blank);
        gun->LoadShells(shells);
    }
    static Slot Unknown() { return {"ShellUnknown", 1.0f}; }

    BulletInfoUIController* row;
};

TEST_F(ShellRowTest, AReloadShowsOneUnknownIconPerShellInLoadOrderWithTheTagOnTheFirst) {
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(RunUntilPlayerMayAct());
    EXPECT_TRUE(Slots().empty());
    EXPECT_EQ(TagSlot(), -1);
    Press(ReloadButtonClickedEvent{});
    // The icons come one by one while the shells go in; the tag is on the first from the start.
    std::vector<std::size_t> counts;
    while (!PlayerMayAct() && engine.GetTime().time < 60.0) {
        Step();
        if (counts.empty() || counts.back() != Slots().size()) counts.push_back(Slots().size());
    }
    const auto loaded = static_cast<std::size_t>(gun->LoadedShellCount());
    ASSERT_GE(loaded, 2u);
    std::vector<std::size_t> oneByOne;
    for (std::size_t n = 0; n <= loaded; ++n) oneByOne.push_back(n);
    EXPECT_EQ(counts, oneByOne);
    EXPECT_EQ(Slots(), std::vector<Slot>(loaded, Unknown()));
    EXPECT_EQ(TagSlot(), 0);
}

TEST_F(ShellRowTest, EachShellThatLeavesShowsTheKindFiredDimmedAndTheTagMovesOn) {
    ReloadStartingWith({K::Blank, K::Live, K::Live});
    const std::size_t count = Slots().size();
    ASSERT_GE(count, 3u);
    Press(ShootPlayerButtonClickedEvent{});  // a blank: the player keeps the turn
    ASSERT_TRUE(RunUntilPlayerMayAct());
    std::vector<Slot> expected(count, Unknown());
    expected[0] = {"ShellBlank", 0.45f};
    EXPECT_EQ(Slots(), expected);
    EXPECT_EQ(TagSlot(), 1);

    // Live at the enemy, then the enemy's one planned shot at the player takes the third.
    Press(ShootEnemyButtonClickedEvent{});
    ASSERT_TRUE(RunUntilPlayerMayAct());
    expected[1] = {"ShellLive", 0.45f};
    expected[2] = {"ShellLive", 0.45f};
    EXPECT_EQ(Slots(), expected);
    EXPECT_EQ(TagSlot(), 3 < static_cast<int>(count) ? 3 : -1);
}

TEST_F(ShellRowTest, TheIconShowsTheKindActuallyFiredWhenATraitTurnsABlankLive) {
    ReloadStartingWith({K::Blank, K::Blank});
    // As the Magician's trait does: the blank in the chamber leaves as a live shell.
    EventSubscription magic = GameEventBus::Subscribe<ShotGunShellFiredModifier>([](ShotGunShellFiredModifier& shot) {
        if (shot.ShellKind == ShotGunShellKind::Blank) shot.ShellKind = ShotGunShellKind::Live;
    });
    Press(ShootPlayerButtonClickedEvent{});
    engine.RunUntil([this] { return row->NextShellIndexToReveal() >= 1; }, 30.0f, FrameDelta);
    EXPECT_EQ(Slots().at(0), (Slot{"ShellLive", 0.45f}));
}

TEST_F(ShellRowTest, ATalismanRevealAndTheLensShowTheirShellAtFullStrength) {
    ReloadStartingWith({K::Healing, K::Blank, K::Electric});
    const std::size_t count = Slots().size();
    std::vector<Slot> expected(count, Unknown());

    // The talisman names a later shell by its place in the load.
    GameEventBus::Publish(RevealShotGunShellAtIndexRequestedEvent(2, K::Electric));
    expected[2] = {"ShellElectric", 1.0f};
    EXPECT_EQ(Slots(), expected);
    // The lens shows the shell in the chamber, from the load's kinds.
    GameEventBus::Publish(RevealCurrentShotGunShellRequestedEvent{});
    expected[0] = {"ShellHealing", 1.0f};
    EXPECT_EQ(Slots(), expected);
    EXPECT_EQ(TagSlot(), 0);

    // Once fired, the revealed shell dims like any other.
    Press(ShootPlayerButtonClickedEvent{});
    ASSERT_TRUE(RunUntilPlayerMayAct());
    expected[0] = {"ShellHealing", 0.45f};
    EXPECT_EQ(Slots(), expected);
    EXPECT_EQ(TagSlot(), 1);
}

TEST_F(ShellRowTest, EveryPictureIsItsOwnAndDrawnToBeSeen) {
    // Each kind its own picture, none of them empty, with the transparent corners of an icon.
    const std::vector<eng::Sprite*> pictures{row->unknownBullet.Get(),        row->liveBullet.Get(),    row->blankBullet.Get(),
                                             row->empoweredLiveBullet.Get(), row->healingBullet.Get(), row->electricBullet.Get()};
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        ASSERT_NE(pictures[i], nullptr);
        const std::vector<std::uint8_t>& pixels = pictures[i]->Pixels();
        int opaque = 0;
        for (std::size_t p = 3; p < pixels.size(); p += 4) opaque += pixels[p] > 128;
        EXPECT_GT(opaque, static_cast<int>(pixels.size() / 4 / 5)) << pictures[i]->GetName();
        EXPECT_EQ(pixels[3], 0) << pictures[i]->GetName();
        for (std::size_t j = 0; j < i; ++j) EXPECT_NE(pictures[i]->Pixels(), pictures[j]->Pixels()) << pictures[i]->GetName();
    }
}

TEST_F(ShellRowTest, TheLevelOfFiveAndTheRefreshPriceAreShown) {
    ASSERT_TRUE(RunUntilPlayerMayAct());
    eng::Text* level = eng::FindFirst<LevelProgressText>()->text.Get();
    ASSERT_NE(level, nullptr);
    EXPECT_TRUE(level->GetGameObject().ActiveInHierarchy());
    EXPECT_EQ(level->GetText(), "第 1/5 关");
    GameEventBus::Publish(LevelProgressChangedEvent(2, 1));
    EXPECT_EQ(level->GetText(), "第 2/5 关");
    GameEventBus::Publish(LevelProgressChangedEvent(6, 5));  // past the last level
    EXPECT_EQ(level->GetText(), "第 5/5 关");
    EXPECT_EQ(eng::FindFirst<ShopRefreshButton>()->priceText->GetText(), "1");
}

TEST_F(ShellRowTest, ThePlayersPanelNamesThePlayerInChinese) {
    ASSERT_TRUE(RunUntilPlayerMayAct());
    auto* screen = eng::FindFirst<NotificationScreenController>();
    ASSERT_NE(screen->playerHealthUi.displayNameText.Get(), nullptr);
    EXPECT_EQ(screen->playerHealthUi.displayNameText->GetText(), "你");
}

}  // namespace
