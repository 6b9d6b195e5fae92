#include <gtest/gtest.h>

#include "EngineTest.h"
#include "TableScene.h"
#include "core/GameObject.h"
#include "render/MeshRenderer.h"

using namespace eng;

namespace {

class TableSceneArtTest : public EngineTest {
protected:
    TableSceneArtTest() {
        TableScene::Register(engine);
        engine.Boot(TableScene::Name);
        Step();
    }
};

}  // namespace

// Every model the scene dresses itself with is found: no warning of a missing file or node, so
// no magenta stand-in anywhere on the table.
TEST_F(TableSceneArtTest, TheSceneFindsEveryModelItUses) {
    for (const LogEntry& entry : log.Entries())
        EXPECT_EQ(entry.message.find("stand-in"), std::string::npos) << entry.message;
    for (const char* name : {"Table", "Room", "EnemyChair", "Lamp", "ShotGun", "ShotGun_BarrelGuard", "ShotGun_Bolt",
                             "ShotGun_Muzzle", "ShotGun_EjectPort", "ShopRefreshButton", "ShopRefreshButton_Cap", "HealthBoard"})
        EXPECT_NE(engine.FindObject(name), nullptr) << name;
    for (const char* name : {"LiveShell", "BlankShell", "EmpoweredLiveShell", "HealingShell", "ElectricShell", "AmmoBox",
                             "ShellCasing_Live", "ShellCasing_Electric", "Enemy_TwoFaced", "Item_HairTrigger",
                             "Talisman_WheelOfFate"}) {
        GameObject* found = engine.FindTemplate(name);
        ASSERT_NE(found, nullptr) << name;
        EXPECT_FALSE(found->GetComponentsInChildren<MeshRenderer>(true).empty()) << name;
    }
}

// The flash leaves the barrel's mouth, not the gun's middle.
TEST_F(TableSceneArtTest, TheMuzzleFlashHangsAtTheMuzzle) {
    GameObject* muzzle = engine.FindObject("ShotGun_Muzzle");
    ASSERT_NE(muzzle, nullptr);
    ASSERT_GT(muzzle->GetTransform().ChildCount(), 0);
    EXPECT_EQ(muzzle->GetTransform().GetChild(0)->GetGameObject().GetName(), "MuzzleFlash");
}
