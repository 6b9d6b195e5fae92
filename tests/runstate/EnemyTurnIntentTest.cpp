/*
 * Tests how the run state plans the enemy's turn: a list of shots at itself that ends with one at
 * the player, plus an index of the next shot to take. Prepare builds the list from a chance and a
 * configured limit, peek reads the current entry, consume moves the index and clear empties both.
 * Changes are announced on the event bus, and the EventLog in the fixture captures them for
 * comparison as JSON text.
 */
#include <gtest/gtest.h>

#include <map>

#include "EngineTest.h"
#include "EventLog.h"
#include "run/GameGlobalManager.h"
#include "RunStateHelpers.h"
#include "core/Random.h"

namespace {

using I = EnemyTurnIntent;
using Plan = std::vector<EnemyTurnIntent>;
using Types = std::vector<std::string>;

// The intents are pasted in as raw JSON, so callers pass names already quoted and separated by
// commas; an empty string gives an empty array.
std::string PlanJson(const std::string& intents, int next) {
    return R"({"type":"EnemyTurnIntentSequenceChangedEvent","Intents":[)" + intents + R"(],"NextIntentIndex":)" +
           std::to_string(next) + "}";
}

class EnemyTurnIntentTest : public EngineTest {
protected:
    GameGlobalManager* WithLimit(int limit) {
        return CreateRunState([limit](GameGlobalManager& m) { m.maxEnemyTurnIntentCount = limit; });
    }
    EventLog events;
};

}  // namespace

TEST_F(EnemyTurnIntentTest, EveryPlanEndsWithOneShotAtThePlayer) {
    struct Case {
        int limit;
        float chance;
        Plan expected;
    };
    // The inputs go beyond their useful range on purpose. A limit of 7 still gives three intents,
    // limits of 0 and -5 act like 1, and chances of -0.4 and 1.8 act like 0 and 1.
    const Case cases[] = {
        {3, 0.0f, {I::ShootSelf, I::ShootSelf, I::ShootPlayer}},
        {3, -0.4f, {I::ShootSelf, I::ShootSelf, I::ShootPlayer}},
        {7, 0.0f, {I::ShootSelf, I::ShootSelf, I::ShootPlayer}},
        {2, 0.0f, {I::ShootSelf, I::ShootPlayer}},
        {1, 0.0f, {I::ShootPlayer}},
        {0, 0.0f, {I::ShootPlayer}},
        {-5, 0.0f, {I::ShootPlayer}},
        {3, 1.8f, {I::ShootPlayer}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "limit " << c.limit << ", chance " << c.chance);
        GameGlobalManager* run = WithLimit(c.limit);
        // At these chances nothing may be left to luck, so repeated draws must agree. The index
        // check also shows that preparing again starts from the first intent.
        for (int draw = 0; draw < 50; ++draw) {
            run->PrepareEnemyTurnIntentSequence(c.chance);
            ASSERT_EQ(run->EnemyTurnIntents(), c.expected);
            EXPECT_EQ(run->NextEnemyTurnIntentIndex(), 0);
        }
        // Removes this run state before the next case creates one with another limit.
        engine.DestroyImmediate(&run->GetGameObject());
    }
}

TEST_F(EnemyTurnIntentTest, PreparingPublishesThePlan) {
    GameGlobalManager* run = WithLimit(3);
    events.Clear();
    run->PrepareEnemyTurnIntentSequence(0.0f);
    EXPECT_EQ(events.Of("EnemyTurnIntentSequenceChangedEvent"), (Types{PlanJson(R"("ShootSelf","ShootSelf","ShootPlayer")", 0)}));
}

TEST_F(EnemyTurnIntentTest, PlanLengthsFollowTheChanceAndTheSeed) {
    GameGlobalManager* run = WithLimit(3);
    // Reseeding the shared generator at the start makes the whole series of 4000 plans depend on
    // the seed alone.
    const auto draw = [&](std::uint64_t seed) {
        eng::GameRandom().Seed(seed);
        std::vector<Plan> plans;
        for (int i = 0; i < 4000; ++i) {
            run->PrepareEnemyTurnIntentSequence(0.5f);
            plans.push_back(run->EnemyTurnIntents());
        }
        return plans;
    };
    const std::vector<Plan> plans = draw(42);
    EXPECT_EQ(draw(42), plans);  // a run is reproducible from its seed
    std::map<std::size_t, int> byLength;
    for (const Plan& plan : plans) ++byLength[plan.size()];
    // One draw per intent: [P] with 1/2, [S,P] with 1/4, [S,S,P] with 1/4.
    EXPECT_NEAR(byLength[1] / 4000.0, 0.50, 0.03);
    // The standard error of a share of 0.25 over 4000 draws is about 0.007, so 0.03 leaves roughly
    // four times that; a wrong probability such as 0.33 would still fail.
    EXPECT_NEAR(byLength[2] / 4000.0, 0.25, 0.03);
    EXPECT_NEAR(byLength[3] / 4000.0, 0.25, 0.03);
    // The lookups above already put keys 1, 2 and 3 into the map, so a size of 3 means that no
    // other length turned up.
    EXPECT_EQ(byLength.size(), 3u);
}

TEST_F(EnemyTurnIntentTest, IntentsArePeekedAndConsumedInOrder) {
    GameGlobalManager* run = WithLimit(2);
    run->PrepareEnemyTurnIntentSequence(0.0f);
    events.Clear();
    I intent = I::ShootSelf;
    ASSERT_TRUE(run->TryPeekNextEnemyTurnIntent(intent));
    EXPECT_EQ(intent, I::ShootSelf);
    run->ConsumeNextEnemyTurnIntent();
    ASSERT_TRUE(run->TryPeekNextEnemyTurnIntent(intent));
    EXPECT_EQ(intent, I::ShootPlayer);
    run->ConsumeNextEnemyTurnIntent();
    // Reset to the other value first, so that ShootPlayer afterwards proves a failed peek still
    // writes its output.
    intent = I::ShootSelf;
    EXPECT_FALSE(run->TryPeekNextEnemyTurnIntent(intent));
    EXPECT_EQ(intent, I::ShootPlayer);
    run->ConsumeNextEnemyTurnIntent();  // past the end: nothing
    EXPECT_EQ(run->NextEnemyTurnIntentIndex(), 2);
    // Each event carries its own copy of the plan; only the index moves.
    EXPECT_EQ(events.Of("EnemyTurnIntentSequenceChangedEvent"),
              (Types{PlanJson(R"("ShootSelf","ShootPlayer")", 1), PlanJson(R"("ShootSelf","ShootPlayer")", 2)}));
}

TEST_F(EnemyTurnIntentTest, ClearingPublishesOnlyWhenThereIsSomethingToClear) {
    GameGlobalManager* run = WithLimit(1);
    events.Clear();
    run->ClearEnemyTurnIntentSequence();
    EXPECT_TRUE(events.Entries().empty());
    // The plan holds one intent and the next line uses it up. A fully consumed plan still counts
    // as something to clear, while the second clear finds an empty one and stays silent.
    run->PrepareEnemyTurnIntentSequence(1.0f);
    run->ConsumeNextEnemyTurnIntent();
    events.Clear();
    run->ClearEnemyTurnIntentSequence();
    run->ClearEnemyTurnIntentSequence();
    EXPECT_EQ(events.Of("EnemyTurnIntentSequenceChangedEvent"), (Types{PlanJson("", 0)}));
    EXPECT_TRUE(run->EnemyTurnIntents().empty());
}

TEST_F(EnemyTurnIntentTest, APublishedPlanIsACopy) {
    GameGlobalManager* run = WithLimit(3);
    std::vector<EnemyTurnIntentSequenceChangedEvent> seen;
    struct Keeper {
        std::vector<EnemyTurnIntentSequenceChangedEvent>* seen;
        void Handle(const EnemyTurnIntentSequenceChangedEvent& e) { seen->push_back(e); }
    } keeper{&seen};
    EventSubscription subscription = GameEventBus::Subscribe(&keeper, &Keeper::Handle);
    run->PrepareEnemyTurnIntentSequence(0.0f);
    run->ClearEnemyTurnIntentSequence();
    // One event from preparing and one from clearing. The first must still hold all three intents
    // after the run state has emptied its own list.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].Intents, (Plan{I::ShootSelf, I::ShootSelf, I::ShootPlayer}));
}
