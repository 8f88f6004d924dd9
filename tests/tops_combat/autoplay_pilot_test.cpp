// The autoplay's swipe planning: who it aims at, when it heads home, and how far the finger travels.
#include "tops/AutoplayPilot.h"
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <gtest/gtest.h>
#include <cmath>

using autoplay::FindProfile;
using autoplay::PlanSwipe;
using autoplay::TableView;

namespace {
// Checks the swipe planner by summing many seeded swipes and measuring the angle between the sum
// and the direction a player of that kind would choose. PlanSwipe takes a profile, a view of the
// table and a random generator, and returns a velocity change or nothing; FingerTravel turns such
// a change into screen distance. The angle ignores length, so a sum serves as well as an average,
// and the clamp keeps rounding from pushing the cosine outside the range of acos. Neither vector
// may be zero, as it could not be normalized.
float AngleDeg(glm::vec2 a, glm::vec2 b) {
    return glm::degrees(std::acos(glm::clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1.0f, 1.0f)));
}
}  // namespace

TEST(AutoplayPilot, ProfilesByName) {
    EXPECT_NE(FindProfile("novice"), nullptr);
    EXPECT_NE(FindProfile("skilled"), nullptr);
    EXPECT_NE(FindProfile(autoplay::kDefaultProfile), nullptr);
    // An unknown name gives null rather than the default profile, so a caller has to check before
    // using the result.
    EXPECT_EQ(FindProfile("expert"), nullptr);
    EXPECT_EQ(FindProfile(""), nullptr);
    EXPECT_EQ(autoplay::ProfileNames(), (std::vector<std::string>{"novice", "skilled"}));
}

TEST(AutoplayPilot, SwipesGoWhereEachKindOfPlayerMeans) {
    struct Case {
        const char* what;
        const char* profile;
        TableView view;
        glm::vec2 expectDirection;  // of the velocity change, over many seeded swipes on average
        float within;               // degrees
    };
    // A view lists the top's position and velocity, the bots' positions and velocities, and the
    // table radius; 4 out of 5 is thus 80 % of the way to the rim. The expected direction is the
    // wanted velocity minus the present one. In the charging case the bot lies (0.3, 0.6) away, a
    // speed of 4 towards it is (1.79, 3.58), and taking off the drift (0, 1) leaves (1.79, 2.58).
    const Case cases[] = {
        {"skilled: the nearer of two bots", "skilled", {{0, 0}, {0, 0}, {{0, 3}, {6, 0}}, {}, 5.0f}, {0, 1}, 8.0f},
        {"skilled: against its own drift as well", "skilled", {{0, 0}, {4, 0}, {{0, 3}}, {}, 5.0f}, {-1, 1}, 8.0f},
        {"skilled: leads a bot crossing its path", "skilled", {{0, 0}, {0, 0}, {{0, 2}}, {{4, 0}}, 5.0f},
         {1, 2}, 8.0f},
        {"skilled: home from the rim when the bot is elsewhere", "skilled", {{0, 4}, {0, 1}, {{3, 0}}, {}, 5.0f},
         {0, -1}, 12.0f},
        {"skilled: charges a bot between it and the rim", "skilled", {{0, 4}, {0, 1}, {{0.3f, 4.6f}}, {}, 5.0f},
         {1.79f, 2.58f}, 12.0f},
        {"skilled: a bot beside it on the rim is not between", "skilled", {{0, 4}, {0, 1}, {{2.5f, 4.0f}}, {}, 5.0f},
         {0, -1}, 12.0f},
        {"skilled: already heading home, it goes for the bot", "skilled", {{0, 4}, {0, -1}, {{3, 0}}, {}, 5.0f},
         {3, -3}, 15.0f},
        {"novice: piles on without braking", "novice", {{0, 0}, {4, 0}, {{0, 3}}, {}, 5.0f}, {0, 1}, 8.0f},
        {"novice: does not see the rim at 80 %", "novice", {{0, 4}, {0, 1}, {{0, 4.5f}}, {}, 5.0f}, {0, 1}, 8.0f},
        {"novice: sees it at the very edge", "novice", {{0, 4.8f}, {0, 1}, {{0, 4.5f}}, {}, 5.0f}, {0, -1}, 8.0f},
    };
    for (const Case& c : cases) {
        // Every case starts from the same seed, so adding or moving a case does not change the
        // swipes of the others.
        std::mt19937 rng(7);
        glm::vec2 sum(0.0f);
        for (int i = 0; i < 200; ++i) {
            auto change = PlanSwipe(*FindProfile(c.profile), c.view, rng);
            ASSERT_TRUE(change.has_value()) << c.what;
            sum += *change;
        }
        EXPECT_LT(AngleDeg(sum, c.expectDirection), c.within) << c.what;
    }
}

TEST(AutoplayPilot, NoBotLeftMeansNoSwipe) {
    std::mt19937 rng(1);
    // With a default view the planner returns an empty optional, not a swipe of zero length.
    for (const char* name : {"novice", "skilled"}) EXPECT_FALSE(PlanSwipe(*FindProfile(name), TableView{}, rng));
}

TEST(AutoplayPilot, WithNoBotLeftAwayFromTheMiddleTheTopComesHome) {
    // Coasting towards the rim after a bot that has gone over: the swipe points back at the centre.
    const TableView view{{3.5f, 0.0f}, {2.0f, 0.0f}, {}, {}, 5.0f};
    std::mt19937 rng(1);
    for (const char* name : {"novice", "skilled"}) {
        auto change = PlanSwipe(*FindProfile(name), view, rng);
        ASSERT_TRUE(change) << name;
        // The top is at x = 3.5 and moving outwards, so any swipe back to the centre has a
        // negative x.
        EXPECT_LT(change->x, 0.0f) << name;
    }
}

TEST(AutoplayPilot, TheSameSeedPlaysTheSameSwipes) {
    const TableView view{{0, 0}, {1, 0}, {{2, 3}}, {{0, -1}}, 5.0f};
    std::mt19937 a(42), b(42), c(43);
    const auto* novice = FindProfile("novice");
    // The first swipe of each generator is compared: a and b share seed 42 and must agree exactly,
    // while c with 43 must differ.
    const glm::vec2 first = *PlanSwipe(*novice, view, a);
    EXPECT_EQ(first, *PlanSwipe(*novice, view, b));
    EXPECT_NE(first, *PlanSwipe(*novice, view, c));
}

TEST(AutoplayPilot, FingerTravelIsTheVelocityChangeOverTheDragGain) {
    // The drag adds gain x travel / screen width on each axis.
    EXPECT_EQ(autoplay::FingerTravel({1.0f, 0.5f}, 1080.0f, 8.0f), glm::vec2(135.0f, 67.5f));
    // Travel is change x width / gain, here -2 x 1080 / 8 = -270, so the sign carries over.
    EXPECT_EQ(autoplay::FingerTravel({-2.0f, 0.0f}, 1080.0f, 8.0f), glm::vec2(-270.0f, 0.0f));
    // A gain of 0 gives no travel instead of a division by zero.
    EXPECT_EQ(autoplay::FingerTravel({1.0f, 1.0f}, 1080.0f, 0.0f), glm::vec2(0.0f));
}
