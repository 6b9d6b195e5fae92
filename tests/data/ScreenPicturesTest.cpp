// The screens' pictures drawn in code: every one tells itself apart, and a later scene gets the same pixels.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/Engine.h"
#include "data/ScreenPictures.h"
#include "ui/Sprite.h"

using namespace eng;

namespace {

struct Picture {
    std::string name;
    std::function<Sprite*()> make;
};

std::vector<Picture> Pictures() {
    return {
        {"unknown", ScreenPictures::UnknownShell},
        {"live", [] { return ScreenPictures::Shell(ShotGunShellKind::Live); }},
        {"blank", [] { return ScreenPictures::Shell(ShotGunShellKind::Blank); }},
        {"empowered", [] { return ScreenPictures::Shell(ShotGunShellKind::EmpoweredLive); }},
        {"healing", [] { return ScreenPictures::Shell(ShotGunShellKind::Healing); }},
        {"electric", [] { return ScreenPictures::Shell(ShotGunShellKind::Electric); }},
        {"tag", ScreenPictures::NextShellTag},
        {"shoot player", ScreenPictures::ShootPlayerIntent},
        {"shoot self", ScreenPictures::ShootSelfIntent},
        {"empty intent", ScreenPictures::EmptyIntent},
        {"reward", ScreenPictures::RewardMark},
    };
}

// Pictures are painted once a process; a second engine must still get each one's own pixels,
// whether the first had painted it yet or not.
TEST(ScreenPicturesTest, EachPictureHasItsOwnPixelsInEveryEngine) {
    const std::vector<Picture> pictures = Pictures();
    std::vector<std::vector<std::uint8_t>> first;
    {
        Engine engine;
        for (const Picture& picture : pictures) {
            Sprite* sprite = picture.make();
            ASSERT_EQ(sprite->Pixels().size(), static_cast<std::size_t>(sprite->Width() * sprite->Height() * 4)) << picture.name;
            first.push_back(sprite->Pixels());
        }
    }
    for (std::size_t i = 0; i < pictures.size(); ++i)
        for (std::size_t j = i + 1; j < pictures.size(); ++j)
            EXPECT_NE(first[i], first[j]) << pictures[i].name << " looks like " << pictures[j].name;

    Engine again;
    for (std::size_t i = pictures.size(); i-- > 0;) {  // the other way round: no order is assumed
        Sprite* sprite = pictures[i].make();
        EXPECT_TRUE(sprite->IsPainted()) << pictures[i].name << " is painted again";
        EXPECT_EQ(sprite->Pixels(), first[i]) << pictures[i].name;
    }
}

}  // namespace
