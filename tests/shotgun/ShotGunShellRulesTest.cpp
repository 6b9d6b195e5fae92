/*
 * Checks the rules that give each shell kind its damage, healing, turn swap and inverted kind, and
 * the component that attaches a kind to a shell object. The rules are run through one table that
 * includes values outside the enum.
 */
#include <gtest/gtest.h>

#include "EngineTest.h"
#include "shotgun/ShotGunShellKind.h"

namespace {

using K = ShotGunShellKind;

// Kinds are held as plain integers so that the table can hold values with no enumerator.
struct RuleRow {
    int kind;
    bool live, nonBlank;
    int damage, healing;
    bool swap;
    int inverted;
};

}  // namespace

TEST(ShotGunShellRules, AnswerForEveryKindAndForStrayValues) {
    // The stray values 5 and -1 are non-blank without being live: non-blank means anything but
    // Blank. They do no damage or healing and invert to themselves.
    const RuleRow rows[] = {
        {0, true, true, 1, 0, false, 1},   // Live
        {1, false, false, 0, 0, false, 0},  // Blank
        {2, true, true, 3, 0, false, 1},   // EmpoweredLive
        {3, false, true, 0, 1, false, 3},  // Healing
        {4, false, true, 1, 0, true, 4},   // Electric
        {5, false, true, 0, 0, false, 5},  // out of range
        {-1, false, true, 0, 0, false, -1},
    };
    for (const RuleRow& r : rows) {
        const K k = static_cast<K>(r.kind);
        EXPECT_EQ(ShotGunShellRules::IsLive(k), r.live) << r.kind;
        EXPECT_EQ(ShotGunShellRules::IsNonBlank(k), r.nonBlank) << r.kind;
        EXPECT_EQ(ShotGunShellRules::GetBaseDamage(k), r.damage) << r.kind;
        EXPECT_EQ(ShotGunShellRules::GetHealingAmount(k), r.healing) << r.kind;
        EXPECT_EQ(ShotGunShellRules::ForcesTurnSwap(k), r.swap) << r.kind;
        EXPECT_EQ(static_cast<int>(ShotGunShellRules::Invert(k)), r.inverted) << r.kind;
    }
}

TEST(ShotGunShellRules, InvertingTwiceLosesTheEmpowerment) {
    // EmpoweredLive becomes Blank and Blank becomes Live, so the 3 damage drops to 1.
    EXPECT_EQ(ShotGunShellRules::Invert(ShotGunShellRules::Invert(K::EmpoweredLive)), K::Live);
}

class ShotGunShellIdentityTest : public EngineTest {};

TEST_F(ShotGunShellIdentityTest, ATemplateCarriesItsKind) {
    eng::GameObject* tmpl = eng::CreateTemplate("HealingShell");
    tmpl->AddComponent<ShotGunShellIdentity>()->shellKind = K::Healing;
    ASSERT_NE(tmpl->GetComponent<ShotGunShellIdentity>(), nullptr);
    EXPECT_EQ(tmpl->GetComponent<ShotGunShellIdentity>()->ShellKind(), K::Healing);
    // Healing is used because a fresh identity is Live: a copy that lost its kind would show.
    eng::GameObject* copy = eng::Instantiate(*tmpl);
    EXPECT_EQ(copy->GetComponent<ShotGunShellIdentity>()->ShellKind(), K::Healing);
    EXPECT_EQ(ShotGunShellIdentity().ShellKind(), K::Live);
}
