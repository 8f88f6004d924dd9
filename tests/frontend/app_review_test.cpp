// The rating prompts: which stars light and which buttons show for a stored rating, the clamp, the store page;
// the template's prompt: its level trigger and its rating kept in memory.
#include "../progression/ResultsFixture.h"
#include "frontend/AppReview.h"
#include "platform/core/Services.h"
#include "platform/core/Templates.h"
#include "common/ResourcesLoader.h"
#include "platform/store/KeyValueStore.h"
#include "state/ThirdPartyConfig.h"
#include "ui/TemplateAppReview.h"

// Checks two rating prompts by what a player would see: stars are counted by colour and buttons by
// their active flag. Most tests use the prompt that the fixture instantiates from its template,
// whose rating goes to the key-value store. The last one creates the other prompt itself, opens it
// by level number and makes sure its rating stays out of the store. Clicks on a store page are
// read back as open_url events.
class AppReviewTest : public ResultsFixture {
protected:
    void SetUp() override {
        ResultsFixture::SetUp();
        AppReview::RegisterTemplate();
        engine::GameObject* go = ResourcesLoader::InstantiateIfRegistered(ResourcesLoader::LoadAppReview(), Canvas());
        ASSERT_NE(go, nullptr);
        review = go->GetComponent<AppReview>();
        // A fatal failure in SetUp keeps the test body from running, so the tests use review
        // without checking it.
        ASSERT_NE(review, nullptr);
    }
    // Reads the object's own flag, not its parents', and treats an empty reference as off.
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
    // The prompt is found by its AppReviewPrompt type, so a caller needs no pointer to this
    // object.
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
    // With a minimum of 4, a click on 2 allows cancel but no submit, and 7 is clamped to 5 and
    // allows both. The last case shows that a rating equal to the minimum is enough.
    const Case cases[] = {
        {0, 4, 0, 0, true, false, false},  {2, 4, 2, 2, false, true, false}, {4, 4, 4, 4, false, true, true},
        {7, 4, 5, 5, false, true, true},   {3, 3, 3, 3, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.click);
        // Drops the rating of the case before, which Open would otherwise show.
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
        // The count below must cover this address alone. With an empty one the prompt still closes
        // but opens no page.
        events.clear();
        review->AppURL = url;
        review->Open();
        review->StarClick(5);
        review->OpenStore();
        EXPECT_FALSE(review->IsOpen());
        EXPECT_EQ(Events("open_url").size(), std::string(url).empty() ? 0u : 1u);
    }
}

TEST_F(AppReviewTest, TheTemplatePromptOpensAtItsLevelAndKeepsItsRatingInMemory) {
    using Template = HyperCasualTemplate::AppReview;
    auto on = [](engine::Ref<engine::GameObject>& g) { return g.get() && g.get()->activeSelf(); };
    auto lit = [](Template* t) {
        int n = 0;
        for (auto& s : t->starButtons) n += s.get() && s.get()->color == engine::ui::style::kCoin;
        return n;
    };
    Template* t = Template::Create();
    ASSERT_EQ(Template::instance, t);
    EXPECT_FALSE(t->IsOpen());
    EXPECT_FALSE(t->canvasGroup.get()->blocksRaycasts);  // closed, it lets the menu's touches through
    t->ShowAppReview(2);  // "ShowAppReviewMission" is 3
    EXPECT_FALSE(t->IsOpen());
    t->ShowAppReview(3);
    ASSERT_TRUE(t->IsOpen());
    // Rated minStarForSubmit (3) from the start: three stars, cancel and submit.
    EXPECT_EQ(lit(t), 3);
    EXPECT_FALSE(on(t->buttonNotNow));
    EXPECT_TRUE(on(t->buttonCancel));
    EXPECT_TRUE(on(t->buttonSubmit));
    // Two is below the minimum of 3, so submit goes away again and cancel stays.
    t->StarClick(2);
    EXPECT_EQ(lit(t), 2);
    EXPECT_TRUE(on(t->buttonCancel));
    EXPECT_FALSE(on(t->buttonSubmit));
    EXPECT_FALSE(engine::KeyValueStore::HasKey("AppRating"));  // never stored
    for (const char* url : {"", "https://quorvane.example/app"}) {
        SCOPED_TRACE(url);
        events.clear();
        t->appURL = url;
        // OpenStore closes the prompt, so each round opens it anew.
        t->Open();
        t->OpenStore();
        EXPECT_FALSE(t->IsOpen());
        EXPECT_EQ(Events("open_url").size(), std::string(url).empty() ? 0u : 1u);
    }
    engine::GameObject::Destroy(&t->gameObject());
    // The frame lets the destroy run its course before the static instance pointer is read.
    engine::Engine::RunFrame(1.0f / 60.0f);
    EXPECT_EQ(Template::instance, nullptr);

    // A deployment that names another level.
    engine::KeyValueStore::SetInt("ShowAppReviewMission", 5);
    engine::GameObject::Create("Config")->AddComponent<ThirdParty::ConfigData>();
    t = Template::Create();
    // With 5 stored, the level that opened the first prompt no longer opens this one.
    t->ShowAppReview(3);
    EXPECT_FALSE(t->IsOpen());
    t->ShowAppReview(5);
    EXPECT_TRUE(t->IsOpen());
}
