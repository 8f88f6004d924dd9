// The fade cover: one fade at a time, its start and end reported, touches blocked only while it covers.
#include "UiFixture.h"
#include "platform/tween/Tween.h"
#include "ui/LoadingView.h"
#include <vector>

class LoadingViewTest : public UiFixture {};

TEST_F(LoadingViewTest, FadesOneAtATimeAndLetsTouchesThroughOnceCleared) {
    engine::Tweens::Install();
    LoadingView* view = LoadingView::Create("Cover", glm::vec4(0, 0, 0, 1), 10);
    engine::ui::CanvasGroup* group = view->canvasGroup.get();
    ASSERT_TRUE(group);
    std::vector<bool> hide, show;
    view->Hide(0.5f, [&](bool starting) { hide.push_back(starting); });
    view->Show(0.5f, [&](bool starting) { show.push_back(starting); });  // ignored: a fade runs
    EXPECT_EQ(hide, (std::vector<bool>{true}));
    EXPECT_TRUE(view->isFading);
    EXPECT_TRUE(group->blocksRaycasts);
    Frame(15);
    EXPECT_GT(group->alpha, 0.0f);
    EXPECT_LT(group->alpha, 1.0f);
    Frame(30);
    EXPECT_EQ(hide, (std::vector<bool>{true, false}));
    EXPECT_TRUE(show.empty());
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
    EXPECT_FALSE(group->blocksRaycasts);
    EXPECT_FALSE(view->isFading);
    // Shown again: it covers and keeps blocking.
    view->Show(0.2f, [&](bool starting) { show.push_back(starting); });
    Frame(20);
    EXPECT_EQ(show, (std::vector<bool>{true, false}));
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
    EXPECT_TRUE(group->blocksRaycasts);
}
