// The rating prompt: which stars light and which buttons show for a stored rating, the clamp, the store page.
#include "../progression/ResultsFixture.h"
#include "frontend/AppReview.h"
#include "platform/core/Services.h"
#include "platform/core/Templates.h"
#include "common/ResourcesLoader.h"
#include "platform/store/KeyValueStore.h"

class AppReviewTest : public ResultsFixture {
protected:
    void SetUp() override {
        ResultsFixture::SetUp();
        AppReview::RegisterTemplate();
        engine::GameObject* go = ResourcesLoader::InstantiateIfRegistered(ResourcesLoader::LoadAppReview(), Canvas());
        ASSERT_NE(go, nullptr);
        review = go->GetComponent<AppReview>();
        ASSERT_NE(review, nullptr);
    }
    static bool On(engine::Ref<engine::GameObject>& g) { return g.get() && g.get()->activeSelf(); }
    int Lit() {
        int n = 0;
        for (auto& s : review->StarButtons) n += s.get() && s.get()->color == engine::ui::style::kCoin;
        return n;
    }
    AppReview* review = nullptr;
};

TEST_F(AppReviewTest, HiddenUntilOpenedAndReachableByTheBattle) {
    EXPECT_FALSE(review->IsOpen());
    ASSERT_EQ(engine::Services::Find<AppReviewPrompt>(), review);
    engine::Services::Find<AppReviewPrompt>()->Open();
    EXPECT_TRUE(review->IsOpen());
}

TEST_F(AppReviewTest, StarsAndButtonsFollowTheStoredRating) {
    struct Case {
        int click;     // 0: fresh install, nothing clicked
        int minStars;
        int stored, lit;
        bool notNow, cancel, submit;
    };
    const Case cases[] = {
        {0, 4, 0, 0, true, false, false},  {2, 4, 2, 2, false, true, false}, {4, 4, 4, 4, false, true, true},
        {7, 4, 5, 5, false, true, true},   {3, 3, 3, 3, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.click);
        engine::KeyValueStore::DeleteKey("AppRating");
        review->MinStarForSubmit = c.minStars;
        review->Open();
        if (c.click) review->StarClick(c.click);
        EXPECT_EQ(engine::KeyValueStore::GetInt("AppRating", 0), c.stored);
        EXPECT_EQ(Lit(), c.lit);
        EXPECT_EQ(On(review->ButtonNotNow), c.notNow);
        EXPECT_EQ(On(review->ButtonCancel), c.cancel);
        EXPECT_EQ(On(review->ButtonSubmit), c.submit);
    }
}

TEST_F(AppReviewTest, SubmitClosesAndOpensTheStorePageOnlyWhenOneIsSet) {
    for (const char* url : {"https://quorvane.example/app", ""}) {
        SCOPED_TRACE(url);
        events.clear();
        review->AppURL = url;
        review->Open();
        review->StarClick(5);
        review->OpenStore();
        EXPECT_FALSE(review->IsOpen());
        EXPECT_EQ(Events("open_url").size(), std::string(url).empty() ? 0u : 1u);
    }
}
