// Stored date stamps: what the clock cannot hold reads as unreadable, never as an overflowed time.
#include "StateTestSupport.h"
#include "state/DateTimeText.h"

TEST_F(StateTest, DateStampsTheClockCannotHoldAreUnreadableNotOverflowed) {
    struct Case { const char* text; bool readable; };
    const Case cases[] = {{"2024-03-01 12:00:00", true}, {"6024-03-01 12:00:00", false}, {"1000-01-01 00:00:00", false},
                          {"2262-01-01 00:00:00", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto t = DateTimeText::Parse(c.text);
        EXPECT_EQ(t.has_value(), c.readable);
        if (t) {
            EXPECT_EQ(DateTimeText::Format(*t), c.text);
        }
    }
    // A stamp from the far future does not lock the player out of free plays.
    Data::EndlessModeLastPlayTimeStamp("6024-03-01 12:00:00");
    EXPECT_TRUE(Data::IsFreePlayIntervalHoursPassed());
}
