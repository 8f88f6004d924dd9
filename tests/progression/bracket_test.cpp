// The bracket: scripted round results, replay of rounds already seen, marker paths and ribbons, trophies, the
// tops the markers wear.
#include "ResultsFixture.h"
#include "progression/BracketBuilder.h"
#include "progression/TournamentCreateRoute.h"
#include "progression/TournamentUpdater.h"
#include "progression/TournamentMove.h"
#include "progression/TrophyLoader.h"
#include "common/ItemManager.h"
#include "common/Store.h"
#include "common/StoreUtil.h"
#include "tops/SkinIcons.h"

namespace {

// A bare bracket of eight slots without path objects (only the rules are under test).
struct Sheet {
    // Must stay declared before up: members are initialised in declaration order, and up is added
    // to this object.
    engine::GameObject* root = engine::GameObject::Create("Bracket");
    TournamentUpdater* up = root->AddComponent<TournamentUpdater>();
    Sheet() {
        up->onMoveCompleted = [] {};
        // Winners walks exactly eight slots, so this size and its loop must change together. Slot
        // 0 is the player.
        up->MoveItems.resize(8);
        up->BattleReady();
    }
    std::vector<int> Points() const {
        std::vector<int> v;
        for (auto& m : up->MoveItems) v.push_back(m.MovePoints);
        return v;
    }
    // Slots still in the tournament, in ascending order. Vectors compare element by element, so
    // expected lists must be ascending too.
    std::vector<int> Winners() const {
        std::vector<int> v;
        for (int i = 0; i < 8; ++i)
            if (!up->MoveItems[static_cast<size_t>(i)].lost) v.push_back(i);
        return v;
    }
};

}  // namespace

class BracketTest : public ResultsFixture {};

TEST_F(BracketTest, RoundsFollowTheLeagueParity) {
    struct Case { int level; std::vector<std::vector<int>> winnersPerRound; };
    const Case cases[] = {
        // Even league index: positions 2 and 6 lose, 4 wins (so 3, 4 and 7 go through with the player).
        {0, {{0, 3, 4, 7}, {0, 7}, {0}}},
        // Odd league index: the first members at positions 2 and 6 win, position 4 loses.
        {1, {{0, 2, 5, 6}, {0, 5}, {0}}},
    };
    for (const Case& c : cases) {
        Data::CurrentLevel(c.level);
        Sheet s;
        for (size_t r = 0; r < c.winnersPerRound.size(); ++r) {
            // One call plays one round for the whole bracket. The lost marks stay from round to
            // round, so each expected list is a subset of the one before: in league 0 it goes from
            // {0, 3, 4, 7} to {0, 7} to {0}.
            s.up->Sieving();
            EXPECT_EQ(s.Winners(), c.winnersPerRound[r]) << "league " << c.level << " round " << r + 1;
        }
        // A slot starts at 1 and gains 2 for each round won, so three wins give 1 + 3 * 2 = 7.
        EXPECT_EQ(s.up->MoveItems[0].MovePoints, 7) << "the player climbs 1, 3, 5, 7";
    }
    Data::CurrentLevel(0);
    Sheet s;
    s.up->Sieving();
    // The slots at 3 are 0, 3, 4 and 7, the first-round winners listed for league 0 above.
    EXPECT_EQ(s.Points(), (std::vector<int>{3, -1, -1, 3, 3, -1, -1, 3})) << "losers drop below the start";
}

TEST_F(BracketTest, ReplaysRoundsAlreadySeen) {
    struct Case { int previous, current; int replayed; };
    // If the previous value equals the current one, the newest round has been seen as well and all
    // are replayed: 2 and 2 give two. Otherwise the newest is left over for the animation, so the
    // count is current - 1: 0 to 3 replays two, and 3 to 1 replays none although the stored value
    // is ahead.
    const Case cases[] = {{1, 2, 1}, {2, 2, 2}, {0, 1, 0}, {3, 1, 0}, {0, 3, 2}};
    for (const Case& c : cases) {
        Data::CurrentLevel(1);
        Data::CurrentSubLevel(c.current);
        Data::PreviousSubLevel = c.previous;
        Sheet s;
        s.up->ReproductionTournament();
        // Two points a replayed round on top of the starting 1; for 0 to 3 that is 1 + 2 * 2 = 5.
        EXPECT_EQ(s.up->MoveItems[0].MovePoints, 1 + 2 * c.replayed) << c.previous << " -> " << c.current;
        EXPECT_EQ(Data::PreviousSubLevel, c.current) << "what was replayed counts as seen";
    }
}

TEST_F(BracketTest, RoutineAnimatesOnlyTheNewestRoundAndThenHandsOver) {
    Data::CurrentLevel(1);
    Data::CurrentSubLevel(2);
    // With round 2 current and round 1 seen, the first round is replayed and only the second is
    // animated, hence the single bracket_round event expected below.
    Data::PreviousSubLevel = 1;
    TournamentUpdater* up = Bracket::Build(Canvas(), {0.5f, 0.5f}, {0, 0});
    int completed = 0;
    // No frame runs between Build and this assignment, so a hand-over in any later frame is
    // counted.
    up->onMoveCompleted = [&] { ++completed; };
    Frames(20);
    EXPECT_EQ(Events("bracket_round").size(), 0u) << "the replayed round jumps into place";
    ASSERT_TRUE(FramesUntil([&] { return completed == 1; }, 400));
    EXPECT_EQ(Events("bracket_round").size(), 1u);
    TournamentMove* player = up->MoveItems[0].MoveItem;
    // Two rounds won put the player at 1 + 2 * 2 = 5 points, which is also the index of the
    // checkpoint where the marker rests.
    EXPECT_FLOAT_EQ(player->NowPosition, player->CheckPointCalculateFloat(5));
    // The drawn marker must have reached the same checkpoint, not just the stored fraction.
    EXPECT_EQ(TournamentMove::PositionOf(*player->MoveItem), Bracket::SlotPath(0)[5]);
    Frames(120);
    EXPECT_EQ(completed, 1) << "the routine runs once per visit";
}

TEST_F(BracketTest, MovingSpeedParameterScalesTheStep) {
    LocalParam("Quorvane_Tournament_MovingSpeed", 50);
    Sheet s;
    // Given a known value by hand so that the effect of the frame can be read off: at a setting of
    // 50 the time for a move doubles from 1 to 2, which is half the speed.
    s.up->MoveTime = 1.0f;
    Frames(1);
    EXPECT_FLOAT_EQ(s.up->MoveTime, 2.0f);
}

TEST_F(BracketTest, MarkerPathFractionsAndPlacement) {
    engine::GameObject* g = engine::GameObject::Create("Slot");
    auto* move = g->AddComponent<TournamentMove>();
    move->RelayPoint.resize(2);  // three segments: lengths 1, 3 and 4
    // Two relay points between a start and an end make four points, hence three segments.
    move->InitializeSegmentLength({{0, 0, 0}, {0, 1, 0}, {3, 1, 0}, {3, 5, 0}});
    EXPECT_FLOAT_EQ(move->SegmentLengthTotal, 8.0f);
    EXPECT_FLOAT_EQ(move->CheckPointCalculateFloat(0), 0.0f);
    EXPECT_FLOAT_EQ(move->CheckPointCalculateFloat(-1), 0.0f);
    // Checkpoints are fractions of the path's length, not of the number of segments: checkpoint 2
    // lies 1 + 3 = 4 units along a path of 8, so 0.5. An index below zero is held at the start.
    EXPECT_FLOAT_EQ(move->CheckPointCalculateFloat(2), 0.5f);
    EXPECT_FLOAT_EQ(move->CheckPointCalculateFloat(9), 1.0f) << "limited to the end point";
    move->NowPosition = 0.3125f;  // 2.5 of 8: half-way along the second segment
    move->CalculatePosition();
    EXPECT_EQ(move->nowSegment, 1);
    EXPECT_NEAR(move->nowSegmentPosition, 0.5f, 1e-5f);
    EXPECT_NEAR(move->MovePosition.x, 1.5f, 1e-5f);
    // Past the end, the fraction itself is written back as 1, and the segment stays at the last
    // valid index, 2, instead of running on to 3.
    move->NowPosition = 1.4f;
    move->CalculatePosition();
    EXPECT_FLOAT_EQ(move->NowPosition, 1.0f);
    EXPECT_EQ(move->nowSegment, 2);
    EXPECT_EQ(move->MovePosition, glm::vec3(3, 5, 0));
}

TEST_F(BracketTest, RibbonQuadsCoverTheTravelledPart) {
    std::vector<glm::vec3> pts{{0, 0, 0}, {0, 10, 0}, {10, 10, 0}};
    auto quads = TournamentCreateRoute::BuildQuads(pts, 1.0f, {1.0f, 0.5f}, glm::vec3(0.0f));
    // Two segments with four corners each; segment 1 therefore starts at index 4.
    ASSERT_EQ(quads.size(), 8u);
    // Segment 0 goes up: extended by the width at both ends, widened across.
    EXPECT_EQ(quads[0], glm::vec3(1, -1, 0));
    EXPECT_EQ(quads[1], glm::vec3(-1, -1, 0));
    // The far end of segment 0 lies at y 10, and the width of 1 carries it on to 11, just as the
    // near end starts at -1.
    EXPECT_EQ(quads[2], glm::vec3(1, 11, 0));
    // Segment 1 half covered: the end corners half-way from the start corners.
    EXPECT_NEAR(quads[6].x, (-1.0f + 11.0f) * 0.5f, 1e-5f);
    // With four segments and the marker a quarter of the way through segment 1, everything before
    // it is full and everything after it empty.
    EXPECT_EQ(TournamentCreateRoute::TravelledCoverage(4, 1, 0.25f, 0.0f), (std::vector<float>{1, 0.25f, 0, 0}));
    // Coverage stops at 1: with 0.9 travelled and 0.5 as the last argument segment 0 is full, and
    // nothing spills over into segment 1.
    EXPECT_EQ(TournamentCreateRoute::TravelledCoverage(2, 0, 0.9f, 0.5f), (std::vector<float>{1, 0}));
}

TEST_F(BracketTest, TrophyRepeatsEveryThreeLeagues) {
    // The number is the league index modulo 3: 4 gives 1, 0 gives 0 and 29 gives 2.
    EXPECT_EQ(TrophyLoader::LoadTrophyNum(4), 1);
    EXPECT_EQ(TrophyLoader::LoadTrophyNum(0), 0);
    EXPECT_EQ(TrophyLoader::LoadTrophyNum(29), 2);
    // Set before the loader is added, so that it finds league 4 and picks trophy 1.
    Data::CurrentLevel(4);
    engine::GameObject* holder = engine::GameObject::Create("TrophyLoader", Canvas());
    auto* loader = holder->AddComponent<TrophyLoader>();
    Frames(1);
    ASSERT_NE(loader->trophy, nullptr);
    EXPECT_EQ(loader->trophy->name, "Trophy_1");
}

TEST_F(BracketTest, MarkersWearTheEquippedSkinAndTheCompetitorsBotModels) {
    Facade();
    // Adding the slot is all these tests do to have a skin worn: no separate selection follows,
    // yet the marker is expected to show it. A failed assertion in here leaves only the lambda,
    // not the test.
    auto own = [](const char* id) { ASSERT_TRUE(StoreUtil::AddNewSlot(*ItemManager::GetItemByItemID(id), Store::NameOfFirstTab)); };
    own("Top3");
    TournamentUpdater* up = Bracket::Build(Canvas(), {0.5f, 1.0f}, {0, -430});
    Frames(1);
    // A missing marker or icon yields a text that matches no skin, so the comparison fails with a
    // readable message instead of following a null pointer.
    auto shown = [](engine::GameObject* marker) {
        const SkinIconImage* icon = marker ? marker->GetComponent<SkinIconImage>() : nullptr;
        return icon ? icon->shownId() : std::string("(none)");
    };
    EXPECT_EQ(shown(up->player.get()), "Top3");
    ASSERT_EQ(up->Competitors.size(), 7u);
    // Seven competitors share six models, so the list wraps and the seventh wears the first one
    // again.
    const char* bots[] = {"Bot 1", "Bot 2", "Bot 3", "Bot 4", "Bot 5", "Bot 6", "Bot 1"};
    for (size_t i = 0; i < 7; ++i) EXPECT_EQ(shown(up->Competitors[i]), bots[i]) << "competitor " << i + 1;
    // Without a window there are no icons: the drawn disc stays.
    EXPECT_TRUE(up->player->transform().Find("body")->gameObject().activeSelf());

    // A skin worn while the bracket was hidden (the store covers it) is on the marker when it shows again.
    engine::GameObject* sheet = engine::GameObject::Find("TournamentSheet");
    ASSERT_NE(sheet, nullptr);
    sheet->SetActive(false);
    own("Top5");
    sheet->SetActive(true);
    // No frame has run since the sheet was switched back on, so the marker has to pick up the new
    // skin during activation itself and not in a later update.
    EXPECT_EQ(shown(up->player.get()), "Top5");
}
