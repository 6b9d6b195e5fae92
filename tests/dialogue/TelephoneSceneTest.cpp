/*
 * Starts the game with the tutorial on, waits for the ring and answers it.
 */
#include "TelephoneSceneTest.h"

TEST_F(TelephoneSceneTest, TheFirstCallRingsAfterTheSupplyAndIsAnsweredByAClick) {
    StartGame();
    ASSERT_TRUE(RunUntilRinging());
    EXPECT_TRUE(PlayerMayAct());
    AnswerPhone();
    EXPECT_TRUE(PhoneFocus()->IsFocused());
    EXPECT_TRUE(dialogue->IsPlaying());
}
