// The brush panel on the shipped table: fresh install, the display order, three uses used up and refilled,
// an allowance switched to unlimited, and a selection that discards the drawing.
#include "../progression/ResultsFixture.h"
#include "frontend/TopSceneController.h"
#include "frontend/UIBrushSelection.h"
#include "tops/BrushRules.h"
#include "tops/DrawLinePanel.h"
#include "tops/DrawLine.h"

// Drives the brush panel through visits of the menu and checks the saved brush state as well as
// the buttons. Each test first sets the saved brushes, coins or parameters, because Visit() builds
// a new panel from them and then runs frames so that its components can start. Uses are read back
// through BrushRules, badges from the UIBrushButton objects in the panel's list. The state in Data
// outlives a panel, so a test can spend uses and then see what the next visit makes of them.
class BrushPanel : public ResultsFixture {
protected:
    void SetUp() override {
        ResultsFixture::SetUp();
        Facade();
    }
    // One visit of the menu: the panel is built and started as the scene does.
    UIBrushSelection* Visit() {
        if (panel) engine::GameObject::Destroy(&panel->gameObject());
        panel = UIBrushSelection::Build(Canvas(), Canvas(), nullptr);
        Frames(2);
        return panel;
    }
    // Searches the direct children of the list by exact name. Callers use the result without a
    // null check, so call it after Visit() and with a brush that is in the list.
    UIBrushButton* Button(const std::string& name) {
        engine::Transform* list = panel->ListContainer();
        for (int i = 0; i < list->childCount(); ++i)
            if (list->GetChild(i)->gameObject().name == name) return list->GetChild(i)->gameObject().GetComponent<UIBrushButton>();
        return nullptr;
    }
    // Needs the ancestors to be active too, so the tests open the panel with Toggle() before they
    // ask about a badge.
    static bool Shown(const engine::Ref<engine::GameObject>& g) { return g && g->activeInHierarchy(); }
    // -99 marks a brush without a saved entry and keeps it apart from 0, which is an owned brush
    // that is used up or, without an allowance, unlimited.
    static int Uses(const std::string& name) {
        const auto* e = BrushRules::Entry(name);
        return e ? e->num : -99;
    }
    UIBrushSelection* panel = nullptr;
};

TEST_F(BrushPanel, FreshInstallUsesTheNormalRow) {
    Visit();
    EXPECT_EQ(Data::CurrentBrushName(), "Normal");
    EXPECT_EQ(Data::CurrBrushConfig, BrushTable::Shipped().GetBrushDataDetail("Normal")->Config());
    EXPECT_TRUE(Data::Brush_Data().brushData.empty());
    EXPECT_FALSE(panel->isOpened);
}

TEST_F(BrushPanel, OnlyTheOrderedBrushesAreOfferedAndAHiddenCurrentOneFallsBack) {
    LocalFlag("Quorvane_Enable_BrushSelection", true);
    Quorvane::DataConfig::Quorvane_BrushDisplayOrder("Normal,Star");
    // Thick is owned and current but missing from the display order, which forces the fallback to
    // Normal.
    Data::Brush_Data(Brush_Data{{{"Thick", 0}}});
    Data::CurrentBrushName("Thick");
    Visit();
    std::vector<std::string> shown;
    engine::Transform* list = panel->ListContainer();
    for (int i = 0; i < list->childCount(); ++i)
        if (list->GetChild(i)->gameObject().activeSelf()) shown.push_back(list->GetChild(i)->gameObject().name);
    EXPECT_EQ(shown, (std::vector<std::string>{"Normal", "Star"}));
    EXPECT_EQ(Data::CurrentBrushName(), "Normal");
}

TEST_F(BrushPanel, ThreeUsesAreSpentThenAnAdvertRefillsThem) {
    LocalParam("Quorvane_BrushUsagesCount", 3);
    Data::CurrentCoin(5000);
    Visit();
    panel->Toggle();
    Frames(1);
    // Star has no entry yet and the coins suffice, so this press buys it: the price is taken and
    // the entry starts with 3 uses.
    Click(engine::GameObject::Find("Star")->GetComponent<engine::ui::Button>());
    EXPECT_EQ(Uses("Star"), 3);
    EXPECT_EQ(Data::CurrentBrushName(), "Star");
    EXPECT_EQ(Data::CurrentCoin(), 5000 - BrushTable::Shipped().GetBrushPrice("Star"));
    panel->Toggle();
    Frames(1);
    EXPECT_TRUE(Shown(Button("Star")->batch));
    EXPECT_EQ(Button("Star")->batchText->text, "3");

    // A use is spent only when a drawing exists, so each round stores a stroke first; Star goes
    // from 3 to 2, 1 and 0.
    for (int battle = 0; battle < 3; ++battle) {
        Data::WingPoints = std::vector<Data::Stroke>{{{1, 0, 0}, {0, 0, 0}, {1, 1, 0}}};
        TopSceneController::SpendBrushUse();
    }
    EXPECT_EQ(Uses("Star"), 0);
    Visit();
    EXPECT_EQ(Data::CurrentBrushName(), "Normal");
    panel->Toggle();
    Frames(1);
    UIBrushButton* star = Button("Star");
    // A used-up brush is still owned, so it offers the video without the lock, and the count badge
    // goes away.
    EXPECT_TRUE(Shown(star->videoT));
    EXPECT_FALSE(Shown(star->lockT));
    EXPECT_FALSE(Shown(star->batch));
    const int coins = Data::CurrentCoin();
    star->BrushButtonClick();
    star->BrushButtonClick();  // a second press while the advert plays does nothing
    // The reward comes some frames after the press, so the checks below wait until Star is current
    // again.
    ASSERT_TRUE(FramesUntil([] { return Data::CurrentBrushName() == "Star"; }));
    EXPECT_EQ(Uses("Star"), 3);
    EXPECT_EQ(Data::CurrentCoin(), coins);
    EXPECT_EQ(Rewarded(), 1);
    EXPECT_FALSE(panel->isOpened);
}

TEST_F(BrushPanel, AllowanceSwitchedToUnlimitedHidesTheBadges) {
    // The save remembers an allowance of 3 while the parameter now says 0. The visit notices the
    // change and resets Star's remaining 2 to 0, the stored number of an unlimited brush.
    Data::BrushUsagesCount(3);
    Data::Brush_Data(Brush_Data{{{"Star", 2}, {"Glass", 0}}});
    LocalParam("Quorvane_BrushUsagesCount", 0);
    Visit();
    EXPECT_EQ(Uses("Star"), 0);
    EXPECT_EQ(Uses("Glass"), 0);
    panel->Toggle();
    Frames(1);
    for (const char* name : {"Star", "Glass"}) {
        EXPECT_TRUE(Button(name)->isCanUse) << name;
        EXPECT_FALSE(Shown(Button(name)->batch)) << name;
        EXPECT_FALSE(Shown(Button(name)->videoT)) << name;
    }
}

TEST_F(BrushPanel, LockedBrushShowsItsPriceOnlyWhenAffordable) {
    struct Case { int coins; bool price, video; };
    // Price and video exclude each other: a balance of 0 must give the video, 100000 the price
    // with its coin frame.
    const Case cases[] = {{0, false, true}, {100000, true, false}};
    for (const Case& c : cases) {
        Data::CurrentCoin(c.coins);
        Visit();
        panel->Toggle();
        Frames(1);
        UIBrushButton* glass = Button("Glass");
        EXPECT_TRUE(Shown(glass->lockT));
        EXPECT_EQ(glass->priceT->gameObject().activeInHierarchy(), c.price) << c.coins;
        EXPECT_EQ(Shown(glass->coinframeT), c.price) << c.coins;
        EXPECT_EQ(Shown(glass->videoT), c.video) << c.coins;
    }
}

TEST_F(BrushPanel, SelectingABrushDiscardsTheDrawing) {
    Data::Brush_Data(Brush_Data{{{"Thin", 0}}});
    Visit();
    DrawLine* drawLine = DrawLinePanel::Build();
    panel->drawLine = drawLine;
    Frames(2);
    // Stored after the frames, so that the start of the drawing panel cannot be what empties it;
    // only the selection is left to do so.
    Data::WingPoints = std::vector<Data::Stroke>{{{1, 0, 0}, {0, 0, 0}, {1, 1, 0}}};
    panel->BrushButtonClick("Thin");
    EXPECT_FALSE(Data::WingPoints.has_value());
    EXPECT_EQ(Data::CurrentBrushName(), "Thin");
    EXPECT_EQ(Data::CurrBrushConfig.lineThickness, BrushTable::Shipped().GetBrushDataDetail("Thin")->lineThickness);
}
