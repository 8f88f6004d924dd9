// Pointer routing to controls, blocking of the game's touches, and the automation's element queries.
#include "UiFixture.h"
#include "platform/core/Time.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Factory.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/ScrollRect.h"
#include <algorithm>

using namespace engine::ui;
using engine::GameObject;

namespace {

// Fails the test when the element is not shown but lets it run on; the point starts at (-1, -1),
// off the screen, rather than at a corner.
glm::vec2 CenterOf(const std::string& name) {
    glm::vec2 p{-1.0f};
    EXPECT_TRUE(UISystem::ScreenCenterOf(name, p)) << name;
    return p;
}

bool Shows(const std::string& name) {
    auto names = UISystem::ShownElementNames();
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

// Gives each test a canvas with one button and counts that button's clicks. The closing Frame lays
// the button out, so its place can be asked for at once. The screen is as large as the reference
// canvas, so canvas units and pixels are the same here.
class UISystemTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        canvas = MakeCanvas("canvas");
        button = MakeButton(canvas, "defaultStartButton", "Start", ButtonStyle::Primary, {0, -600});
        button->onClick.Add([this] { ++clicks; });
        Frame();
    }
    Canvas* canvas = nullptr;
    Button* button = nullptr;
    int clicks = 0;
};

TEST_F(UISystemTest, ClickFiresOnceOnReleaseInside) {
    glm::vec2 c = CenterOf("defaultStartButton");
    // The button sits 600 below the middle of a 1080 x 1920 screen whose y runs upwards: 1920 / 2
    // - 600 = 360.
    EXPECT_EQ(c, glm::vec2(540, 360));
    Press(c);
    EXPECT_TRUE(button->pressed());
    EXPECT_EQ(clicks, 0);  // nothing on the press itself
    MoveTo(c + glm::vec2(100, 20));  // still inside the 840 x 180 button
    Frame(3);
    Release(c + glm::vec2(100, 20));
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->pressed());
    // Idle frames after the release must not repeat the click.
    Frame(5);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UISystemTest, NoClickWhenReleasedOutsideOrNotInteractable) {
    glm::vec2 c = CenterOf("defaultStartButton");
    Press(c);
    // The button reaches only from y 270 to 450, so this point is well outside it.
    MoveTo({540, 1500});
    Release({540, 1500});
    EXPECT_EQ(clicks, 0) << "released outside";

    button->interactable = false;
    Tap(c);
    EXPECT_EQ(clicks, 0) << "button not interactable";
    // With true the search takes only elements that can be used; with false it is enough that the
    // element is shown.
    EXPECT_EQ(UISystem::FindShown("defaultStartButton", true), nullptr);
    EXPECT_NE(UISystem::FindShown("defaultStartButton", false), nullptr);

    button->interactable = true;
    // The group sits on the canvas, so it switches off everything below it although the button's
    // own flag is true.
    auto* group = canvas->gameObject().AddComponent<CanvasGroup>();
    group->interactable = false;
    Tap(c);
    EXPECT_EQ(clicks, 0) << "under a group that is not interactable";
    EXPECT_EQ(UISystem::FindShown("defaultStartButton", true), nullptr);

    // A button switched off in the middle of a press does not click on release.
    group->interactable = true;
    Press(c);
    button->interactable = false;
    // The frame has to run while the button is off, because that is when the system sees it and
    // drops the press. Switching the button on again before the release does not bring the press
    // back.
    Frame();
    button->interactable = true;
    Release(c);
    EXPECT_EQ(clicks, 0) << "disabled during the press";

    // A plain tap works again, so the zeros above came from the blocking and not from a dead
    // button.
    Tap(c);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UISystemTest, TopmostElementWinsThePress) {
    int lowClicks = 0, highClicks = 0;
    // Order 10 puts this canvas above the fixture's, and both buttons are at the same place, so
    // one tap point serves for both.
    Canvas* popupCanvas = MakeCanvas("popupCanvas", 10);
    Button* high = MakeButton(popupCanvas, "popupClose", "Close", ButtonStyle::Danger, {0, -600});
    high->onClick.Add([&] { ++highClicks; });
    button->onClick.Add([&] { ++lowClicks; });
    glm::vec2 c = CenterOf("defaultStartButton");
    Tap(c);
    EXPECT_EQ(highClicks, 1);
    EXPECT_EQ(lowClicks, 0);

    // Within one canvas the later sibling is on top; a plain panel blocks what is under it.
    MakePanel(canvas, "cover", Placing::Fill());
    // With the popup away, the cover alone is left to stop the tap.
    popupCanvas->gameObject().SetActive(false);
    Tap(c);
    EXPECT_EQ(lowClicks, 0);
    EXPECT_EQ(clicks, 0);

    // A group that lets rays through exposes the button again.
    GameObject::Find("cover")->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    Tap(c);
    // The button has two listeners by now; this reads the fixture's own counter, which rises for
    // the first time.
    EXPECT_EQ(clicks, 1);
}

TEST_F(UISystemTest, PointerOverUiBlocksTheGamesTouches) {
    glm::vec2 c = CenterOf("defaultStartButton");
    // Two fingers go down in the same frame, one on the button and one on empty canvas, to show
    // that the answer is kept for each finger.
    engine::Input::InjectPointer(0, engine::TouchPhase::Began, c);
    engine::Input::InjectPointer(1, engine::TouchPhase::Began, {540, 1200});
    Frame();
    EXPECT_TRUE(UISystem::IsPointerOverUI(0));
    EXPECT_FALSE(UISystem::IsPointerOverUI(1));
    EXPECT_FALSE(UISystem::IsPointerOverUI(7));  // a finger that is not down
    // Labels let presses through; only the button's image counts.
    EXPECT_TRUE(UISystem::IsScreenPointOverUI(c));
    // A canvas does not count as UI by itself: its empty corner leaves the touch to the game.
    EXPECT_FALSE(UISystem::IsScreenPointOverUI({10, 10}));
}

TEST_F(UISystemTest, ShownNamesFollowActivityAndGroupAlpha) {
    Image* panel = MakePanel(canvas, "settingsPanel", Placing::At({0.5f, 0.5f}, {0, 200}, {800, 600}));
    MakeText(panel, "settingsTitle", "Settings", TextRole::Title, Placing::At({0.5f, 1}, {0, -80}, {700, 120}));
    EXPECT_TRUE(Shows("settingsPanel"));
    EXPECT_TRUE(Shows("settingsTitle"));
    EXPECT_TRUE(Shows("defaultStartButtonLabel"));

    // No frame runs between these changes and the checks, so the queries must read the present
    // state of the objects and not what the last frame collected.
    panel->gameObject().SetActive(false);
    EXPECT_FALSE(Shows("settingsPanel"));
    EXPECT_FALSE(Shows("settingsTitle"));
    glm::vec2 ignored;
    EXPECT_FALSE(UISystem::ScreenCenterOf("settingsTitle", ignored));

    panel->gameObject().SetActive(true);
    auto* group = panel->gameObject().AddComponent<CanvasGroup>();
    group->alpha = 0.0f;
    EXPECT_FALSE(Shows("settingsPanel"));
    EXPECT_FALSE(Shows("settingsTitle"));
    EXPECT_EQ(UISystem::FindShown("settingsPanel", false), nullptr);
    // Only an alpha of exactly zero hides an element; one hundredth is enough to count as shown.
    group->alpha = 0.01f;
    EXPECT_TRUE(Shows("settingsTitle"));

    // A child group that ignores its parents shows even under a transparent parent.
    group->alpha = 0.0f;
    auto* title = GameObject::Find("settingsTitle");
    auto* own = title->AddComponent<CanvasGroup>();
    own->ignoreParentGroups = true;
    EXPECT_TRUE(Shows("settingsTitle"));
    EXPECT_EQ(UISystem::FindShown("nothingByThisName", false), nullptr);
}

TEST_F(UISystemTest, ToggleAndSliderReportChanges) {
    GameObject* toggleGo = &MakeImage(canvas, "soundToggle", Shape::RoundedRect, Placing::At({0.5f, 0.5f}, {0, 400}, {200, 120}))->gameObject();
    auto* toggle = toggleGo->AddComponent<Toggle>();
    Image* check = MakeImage(toggleGo, "soundCheck", Shape::Check, Placing::Fill());
    toggle->graphic = &check->gameObject();
    // Sets a known start before the listener is added, so two taps must report true and then
    // false.
    toggle->SetIsOnWithoutNotify(false);
    std::vector<bool> toggles;
    toggle->onValueChanged.Add([&](bool on) { toggles.push_back(on); });
    Tap(CenterOf("soundToggle"));
    Tap(CenterOf("soundToggle"));
    EXPECT_EQ(toggles, (std::vector<bool>{true, false}));
    // The toggle switches its graphic along with its value, so the check mark is off after the
    // second tap.
    EXPECT_FALSE(check->gameObject().activeSelf());

    GameObject* sliderGo = &MakeImage(canvas, "volume", Shape::Rect, Placing::At({0.5f, 0.5f}, {0, 0}, {800, 60}))->gameObject();
    auto* slider = sliderGo->AddComponent<Slider>();
    slider->minValue = 0;
    slider->maxValue = 10;
    slider->wholeNumbers = true;
    std::vector<float> values;
    slider->onValueChanged.Add([&](float v) { values.push_back(v); });
    // The track spans x 140..940 on the reference screen.
    Press({140 + 800 * 0.25f, 960});
    MoveTo({140 + 800 * 0.8f, 960});
    MoveTo({2000, 960});  // beyond the end clamps
    Release({2000, 960});
    EXPECT_EQ(values, (std::vector<float>{3, 8, 10}));  // 2.5 rounds away from zero
    // Changes the value without a report, so the list keeps its three entries.
    slider->SetValueWithoutNotify(4);
    EXPECT_EQ(values.size(), 3u);
    EXPECT_EQ(slider->value(), 4);
}

TEST_F(UISystemTest, DraggingInsideAScrollViewScrollsInsteadOfClicking) {
    Image* view = MakePanel(canvas, "storeScroll", Placing::At({0.5f, 0.5f}, {0, 200}, {800, 600}));
    auto* scroll = view->gameObject().AddComponent<ScrollRect>();
    // Without inertia the content moves exactly as far as the finger, which the distance checks
    // below rely on.
    scroll->inertia = false;
    GameObject* content = GameObject::Create("storeContent", &view->transform());
    // The content hangs from the view's top edge and is 1800 tall in a view of 600. Its anchored y
    // is therefore 0 at the top of the list and grows as the content moves up, to 1800 - 600 =
    // 1200 at the bottom.
    auto* crt = content->AddComponent<RectTransform>();
    crt->anchorMin = {0, 1};
    crt->anchorMax = {1, 1};
    crt->pivot = {0.5f, 1};
    crt->sizeDelta = {0, 1800};
    scroll->content = crt;
    int itemClicks = 0;
    // The offset is from the content's middle, so the item's centre lies 900 - 700 = 200 below the
    // top of the list, inside the view before any scrolling.
    Button* item = MakeButton(content, "storeItem0", "Buy", ButtonStyle::Secondary, {0, 700}, {600, 160});
    item->onClick.Add([&] { ++itemClicks; });
    Frame();

    glm::vec2 c = CenterOf("storeItem0");
    Tap(c);
    EXPECT_EQ(itemClicks, 1) << "a tap without movement still clicks";

    float before = crt->anchoredPosition.y;
    Press(c);
    MoveTo(c + glm::vec2(0, 100));
    MoveTo(c + glm::vec2(0, 200));
    Release(c + glm::vec2(0, 200));
    EXPECT_EQ(itemClicks, 1) << "a drag is not a click";
    // The scroll covers the whole 200 from the press point; the part of the drag that decided it
    // was no click is not lost.
    EXPECT_NEAR(crt->anchoredPosition.y - before, 200.0f, 0.5f);

    // Dragging far past the end stops where the content's bottom meets the view's.
    Press({540, 1000});
    MoveTo({540, 1100});
    MoveTo({540, 3000});
    Release({540, 3000});
    EXPECT_NEAR(crt->anchoredPosition.y, 1200.0f, 0.5f);
    // Elements scrolled out of the view do not catch presses.
    EXPECT_FALSE(UISystem::IsScreenPointOverUI({540, 1290 + 650}));
}

TEST_F(UISystemTest, DropdownSelectsFromItsOpenList) {
    Image* box = MakePanel(canvas, "languageDropdown", Placing::At({0.5f, 0.5f}, {0, 300}, {600, 120}));
    auto* dd = box->gameObject().AddComponent<Dropdown>();
    dd->options = {"English", "日本語", "简体中文"};
    std::vector<int> picked;
    dd->onValueChanged.Add([&](int v) { picked.push_back(v); });
    glm::vec2 c = CenterOf("languageDropdown");
    Tap(c);
    // An ASSERT, because the next line takes the place of an option from the open list.
    ASSERT_TRUE(dd->expanded());
    // Options count from zero, so 2 is the third one, and that is the number the listener gets.
    Tap(dd->OptionRect(2).center());
    EXPECT_FALSE(dd->expanded());
    EXPECT_EQ(picked, (std::vector<int>{2}));
    UISystem::SetDrawHeadless(true);  // glyphs are gathered by drawing, which a headless run skips
    Frame();
    UISystem::SetDrawHeadless(false);
    EXPECT_TRUE(Fonts::HasGlyph(0x7B80));  // 简: collected from the options and baked into the atlas

    // A press outside closes the list without choosing, and does not reach the button beneath.
    Tap(c);
    Tap(CenterOf("defaultStartButton"));
    EXPECT_FALSE(dd->expanded());
    // Closing without a choice reports nothing, so the earlier pick is still the only one.
    EXPECT_EQ(picked.size(), 1u);
    EXPECT_EQ(clicks, 0);
}

TEST_F(UISystemTest, AnimatorSwitchesClipsByParametersOnItsClock) {
    Image* popup = MakePanel(canvas, "rewardPopup", Placing::At({0.5f, 0.5f}, {0, 0}, {600, 400}));
    auto* anim = popup->gameObject().AddComponent<Animator>();
    anim->AddClip({"Idle", 1.0f, true, nullptr});
    anim->AddClip({"Show", 0.25f, false, clips::All({clips::Scale(0.8f, 1.0f), clips::Fade(0.0f, 1.0f)})});
    anim->AddClip({"Shown", 1.0f, true, nullptr});
    anim->AddClip({"Hide", 0.2f, false, clips::Fade(1.0f, 0.0f)});
    // A transition names the clip it leaves, the clip it enters, a parameter and the value wanted.
    // An empty first name matches whatever clip is playing; an empty parameter means the change
    // comes when the clip has run out.
    anim->AddTransition({"Idle", "Show", "Open", true});
    anim->AddTransition({"Show", "Shown", "", false});
    anim->AddTransition({"", "Hide", "IsShown", false, false});
    // Must be true before the first frame, because the transition to Hide applies from any clip
    // while it is false.
    anim->SetBool("IsShown", true);
    anim->updateMode = AnimatorUpdateMode::UnscaledTime;
    engine::Time::timeScale = 0.0f;  // popups animate while the game is paused
    Frame(2);
    EXPECT_EQ(anim->GetCurrentClip(), "Idle");

    anim->SetTrigger("Open");
    Frame();
    EXPECT_EQ(anim->GetCurrentClip(), "Show");
    // Twenty frames are a third of a second, longer than the 0.25 s of Show. Shown has no effect
    // of its own, so the full alpha and scale read below are the end values that Show left behind.
    Frame(20);
    EXPECT_EQ(anim->GetCurrentClip(), "Shown");
    EXPECT_FLOAT_EQ(popup->GetComponent<CanvasGroup>()->alpha, 1.0f);
    EXPECT_FLOAT_EQ(popup->transform().localScale().x, 1.0f);

    anim->SetBool("IsShown", false);
    // Half a second is more than the 0.2 s of Hide. The fade ends at alpha zero, which is why the
    // popup no longer counts as shown though its object is still active.
    Frame(30);
    EXPECT_EQ(anim->GetCurrentClip(), "Hide");
    EXPECT_FALSE(Shows("rewardPopup"));

    anim->Play("NoSuchClip");  // logs and keeps playing what it had
    EXPECT_EQ(anim->GetCurrentClip(), "Hide");
    // The clock is shared by the whole program, so it is set running again.
    engine::Time::timeScale = 1.0f;
}

TEST_F(UISystemTest, EveryShapeAndTextStyleDrawsWithoutFault) {
    // Drawing goes into ImGui's lists even headless; this walks every path once, CJK included.
    UISystem::SetDrawHeadless(true);
    const Shape shapes[] = {Shape::Rect, Shape::RoundedRect, Shape::Circle, Shape::Ring, Shape::Coin, Shape::Chest, Shape::Star,
                            Shape::Trophy, Shape::Arrow, Shape::Check, Shape::Cross, Shape::Gear, Shape::Lock, Shape::Play};
    int i = 0;
    for (Shape s : shapes) {
        Image* img = MakeImage(canvas, "icon" + std::to_string(i), s, Placing::At({0, 1}, {80.0f + 70.0f * float(i), -80}, {64, 64}));
        // The index mixes the styles: icon 0 has a shadow and a partial fill, icon 2 only the
        // shadow, icon 3 only the fill and icon 1 neither.
        img->shadow = (i % 2) == 0;
        img->type = (i % 3) == 0 ? ImageType::Filled : ImageType::Simple;
        img->fillMethod = FillMethod(i % 3);
        img->fillAmount = 0.6f;
        ++i;
    }
    Text* t = MakeText(canvas, "coinText", "12,345", TextRole::Number, Placing::At({0.5f, 0.5f}, {0, 500}, {300, 100}));
    t->style.bestFit = true;
    MakeText(canvas, "hint", "ステージクリア！ 加油 — wraps across lines", TextRole::Body, Placing::At({0.5f, 0.5f}, {0, 300}, {400, 300}));
    Frame(2);
    EXPECT_LT(t->renderedFontSize(), 120.0f);  // 120-unit digits do not fit 300 x 100 and shrink
    // Shrinking to fit stops at the style's smallest size.
    EXPECT_GE(t->renderedFontSize(), t->style.minFontSize);
    EXPECT_TRUE(Fonts::HasGlyph(0x30B9));  // ス
    // There are fourteen shapes, numbered from zero, so this is the last one.
    EXPECT_TRUE(Shows("icon13"));
    UISystem::SetDrawHeadless(false);
}

// The area of the triangles the frame hands the rasteriser (collapsed ones have none), in window pixels.
double DrawnArea() {
    // Drawing is switched on for this single frame, so that its lists are filled even without a
    // window.
    UISystem::SetDrawHeadless(true);
    engine::Engine::RunFrame(1.0f / 60.0f);
    UISystem::SetDrawHeadless(false);
    double area = 0.0;
    const ImDrawData* dd = ImGui::GetDrawData();
    for (int l = 0; dd && l < dd->CmdListsCount; ++l) {
        const ImDrawList* cl = dd->CmdLists[l];
        for (const ImDrawCmd& cmd : cl->CmdBuffer)
            for (unsigned i = 0; i + 2 < cmd.ElemCount; i += 3) {
                // Both offsets matter: a command's indices begin at IdxOffset in the list's index
                // buffer, and the vertices they name are counted from VtxOffset.
                const ImDrawIdx* idx = cl->IdxBuffer.Data + cmd.IdxOffset + i;
                const ImVec2 a = cl->VtxBuffer[int(cmd.VtxOffset + idx[0])].pos, b = cl->VtxBuffer[int(cmd.VtxOffset + idx[1])].pos,
                             c = cl->VtxBuffer[int(cmd.VtxOffset + idx[2])].pos;
                // Half the cross product of two sides, made positive so that the winding does not
                // matter. Triangles that overlap are each added, so the sum measures the pixels
                // filled and not the part of the screen covered.
                area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5;
            }
    }
    return area;
}

TEST_F(UISystemTest, WhatAnOpaqueCardHidesIsNotRasterised) {
    // The fixture's button would add its own area to every measure.
    button->gameObject().SetActive(false);
    GameObject* text = &MakeText(canvas, "under", "Hidden", TextRole::Title, Placing::At({0.5f, 0.5f}, {0, 0}, {400, 120}),
                                 glm::vec4(1.0f))->gameObject();
    GameObject* badge = &MakeImage(canvas, "underBadge", Shape::Circle, Placing::At({0.5f, 0.5f}, {150, 0}, {80, 80}), Hex(0xE8453C))->gameObject();
    // Made last, so it lies on top. It reaches 350 to each side of the middle and 250 up and down,
    // which takes in the text and the badge, whose far edge is at 190.
    Image* card = MakePanel(canvas, "card", Placing::At({0.5f, 0.5f}, {0, 0}, {700, 500}), Hex(0xFFFFFF));
    const double covered = DrawnArea();
    card->gameObject().SetActive(false);
    const double underAlone = DrawnArea();
    card->gameObject().SetActive(true);
    text->SetActive(false);
    badge->SetActive(false);
    const double cardAlone = DrawnArea();
    // Guards the comparison that follows: if the text and badge drew nothing, leaving them out
    // would prove nothing.
    EXPECT_GT(underAlone, 1000.0) << "the text and the badge draw something";
    EXPECT_NEAR(covered, cardAlone, 1.0) << "the hidden text and badge still cost blended pixels";
    // Under a card they show through, they are drawn.
    text->SetActive(true);
    badge->SetActive(true);
    card->color.a = 0.9f;
    // The area does not depend on alpha, so a see-through card brings back all that lies under it;
    // the 0.9 is only slack.
    EXPECT_GT(DrawnArea(), cardAlone + 0.9 * underAlone);
}

TEST_F(UISystemTest, ADimUnderAnOpaqueCardIsBlendedOnlyAroundIt) {
    button->gameObject().SetActive(false);
    Image* card = MakePanel(canvas, "card", Placing::At({0.5f, 0.5f}, {0, 0}, {700, 500}), Hex(0xFFFFFF));
    const double cardAlone = DrawnArea();
    // Order -1 puts the dim's canvas behind the card's.
    MakeImage(MakeCanvas("behind", -1), "dim", Shape::Rect, Placing::Fill(), Hex(0x000000, 0.25f));
    const double screen = 1080.0 * 1920.0;
    // The screen has 2,073,600 pixels and the card about 350,000. At least 0.8 of the card,
    // 280,000, must be saved; the rest allows for its edges and rounded corners, where the dim
    // still has to be drawn.
    EXPECT_LT(DrawnArea() - cardAlone, screen - 0.8 * 700.0 * 500.0) << "the dim is blended under the card too";
    card->color.a = 0.9f;  // the dim shows through: drawn whole
    EXPECT_GT(DrawnArea() - cardAlone, screen);
}
