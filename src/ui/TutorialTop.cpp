// Runs the menu tutorial: dim, caption, the first stroke inside the drawing area, then the menu comes back.
#include "ui/TutorialTop.h"
#include "common/GameObjectManager.h"
#include "battle/BattleTutorial.h"
#include "common/RunSettings.h"
#include "platform/core/Services.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/ui/Factory.h"
#include "state/Data.h"
#include "state/Localization.h"
#include "tops/DrawArea.h"
#include "tops/DrawLine.h"

namespace ui = engine::ui;
using engine::GameObject;

namespace {

// The drawing area on screen, in viewport units, through the panel's own camera.
std::optional<glm::vec4> DrawingArea() {
    GameObject* go = GameObjectManager::DrawLine();
    DrawLine* line = go ? go->GetComponent<DrawLine>() : nullptr;
    DrawArea* area = line ? line->GetCollider() : nullptr;
    engine::Camera* cam = line ? line->GetCamera() : nullptr;
    // With no area or camera there is no rectangle: the mask keeps its last placement and the
    // touch setup leaves the observer as it was.
    if (!area || !cam) return std::nullopt;
    DrawArea::Box b = area->bounds();
    glm::vec3 a = cam->WorldToViewportPoint(b.min), c = cam->WorldToViewportPoint(b.max);
    // Sorting the corners keeps the size positive even if the camera flips an axis. Corners (0.9,
    // 0.1) and (0.1, 0.4) give origin (0.1, 0.1) and size (0.8, 0.3).
    glm::vec2 lo = glm::min(glm::vec2(a), glm::vec2(c)), hi = glm::max(glm::vec2(a), glm::vec2(c));
    return glm::vec4(lo, hi - lo);
}

}  // namespace

// Both the menu and the battle loader ask this. Finishing the menu tutorial does not set the ended
// flag; the battle manager's DoneSequence does, so until then the menu tutorial can show again.
bool TutorialLoader::Due() {
    return Data::CurrentLevel() == 0 && Data::CurrentSubLevel() == 0 && !Data::IsTutorialEnded() && RunSettings::autoplay.empty();
}

// Relies on the managers binding in OnEnable and unbinding in OnDisable, so a tutorial that is
// built but inactive is not reported. The menu one wins if both are bound.
std::string TutorialLoader::Showing() {
    if (engine::Services::Find<TutorialTopManager>()) return "top";
    if (engine::Services::Find<BattleTutorial>()) return "battle";
    return "";
}

void TutorialTopManager::OnEnable() { engine::Services::Bind(this); }
void TutorialTopManager::OnDisable() { engine::Services::Unbind(this); }

void TutorialLoader::Start() {
    // Every button of the menu waits for the first stroke, whichever feature put it there.
    for (GameObject* go : engine::World::Objects()) {
        // Buttons inside the tutorial itself are left out, so the lock never covers them.
        if (tutorialObject && go->transform().IsChildOf(&tutorialObject->transform())) continue;
        for (auto* b : go->GetComponents<ui::Button>()) disableButtons.push_back(b);
    }
    if (!tutorialObject || !Due()) return;
    // Comes after the scan, because the manager's Start copies disableButtons once. Activating it
    // earlier could leave it with an incomplete list.
    tutorialObject->SetActive(true);
    engine::EventLog::Emit("tutorial", {{"name", "top"}, {"step", "shown"}});
}

std::vector<TutorialMask*> TutorialTopManager::Masks() const {
    std::vector<TutorialMask*> out;
    // Build points both members at one mask. Listing it twice would run two fades on the same
    // property at the same time.
    for (TutorialMask* m : {baseMask.get(), spinFocusMask.get()})
        if (m && (out.empty() || out.front() != m)) out.push_back(m);
    return out;
}

void TutorialTopManager::SetButtons(bool interactable) {
    // LateUpdate keeps switching the buttons off while this is set, so it has to change together
    // with them; otherwise an unlock would be undone in the same or the next frame.
    locked_ = !interactable;
    for (auto& b : interactableButtons)
        if (b) b->interactable = interactable;
}

void TutorialTopManager::LateUpdate() {
    if (!locked_) return;
    for (auto& b : interactableButtons)
        if (b && b->interactable) b->interactable = false;
}

void TutorialTopManager::Start() {
    if (TutorialLoader_) interactableButtons = TutorialLoader_->disableButtons;
    SetButtons(false);
    for (TutorialMask* m : Masks()) m->baseAlpha = 0.0f;
    if (spinFocusMask) spinFocusMask->hollowAlpha = 0.0f;
    if (checkDraw) {
        engine::Ref<TutorialTopManager> self = this;
        // Assigned before TapObserberSetup, which passes it to the observer for both the end and
        // the cancel of a press. It therefore reacts when a stroke finishes, unlike the battle
        // tutorial, which reacts when the press begins.
        checkDraw->touchEndFunc = [self] { if (self) self->afterDraw(); };
        checkDraw->TapObserberSetup();
    }
    StartRoutine(Sequence());
}

engine::Routine TutorialTopManager::Sequence() {
    for (TutorialMask* m : Masks()) StartRoutine(MaskAlphaChanger(m, &TutorialMask::baseAlpha, fadeinTime, maskAlpha, startWaitSeconds));
    // With the defaults the dim also starts after one second, so the caption pops in while the
    // screen is darkening.
    co_await engine::Wait(drawStartTime);
    if (drawFontMain) drawFontMain->SetTrigger("draw");
    // The drawing area has its place on screen by now.
    if (checkDraw) checkDraw->BoundsUpdate();
}

void TutorialTopManager::afterDraw() {
    // The observer reports the end of later strokes too; the first one alone moves the tutorial
    // on.
    if (drawn_) return;
    drawn_ = true;
    engine::EventLog::Emit("tutorial", {{"name", "top"}, {"step", "drawn"}});
    StartRoutine(AfterDrawSequence());
}

engine::Routine TutorialTopManager::AfterDrawSequence() {
    co_await engine::Wait(0.1f);
    if (drawFontMain) drawFontMain->SetTrigger("erase");
    // Closes the hole between about 0.3 and 0.5 seconds after the stroke. The hollow's opacity is
    // multiplied by baseAlpha, so the later fade of the dim clears it as well.
    if (spinFocusMask) StartRoutine(MaskAlphaChanger(spinFocusMask, &TutorialMask::hollowAlpha, 0.2f, 1.0f, 0.2f));
    co_await engine::Wait(0.1f);
    // The first caption is still fading here, which does no harm because the two sit at different
    // heights.
    if (drawFontSub) drawFontSub->SetTrigger("draw");
    co_await engine::Wait(0.9f);
    for (TutorialMask* m : Masks()) StartRoutine(MaskAlphaChanger(m, &TutorialMask::baseAlpha, fadeinTime, 0.0f, 0.4f));
    // Matches the 0.4 second delay plus the fade, so the buttons come back about when the dim has
    // gone, roughly 2.5 seconds after the stroke with the defaults.
    co_await engine::Wait(fadeinTime + 0.4f);
    SetButtons(true);
    if (drawFontSub) drawFontSub->SetTrigger("erase");
    // Leaves the caption ample time for its 0.25 second fade before the whole object is switched
    // off.
    co_await engine::Wait(fadeinTime + 0.4f);
    engine::EventLog::Emit("tutorial", {{"name", "top"}, {"step", "done"}});
    gameObject().SetActive(false);
}

GameObject* TutorialTopManager::Build(engine::Transform* parent) {
    // Its own canvas above the drawing panel and the menu, below the popups.
    auto* canvas = ui::MakeCanvas("TutorialTop", 25);
    GameObject* root = &canvas->gameObject();
    if (parent) root->transform().SetParent(parent, false);
    auto* loader = root->AddComponent<TutorialLoader>();

    ui::RectTransform* object = ui::MakeNode(root, "tutorialObject", ui::Placing::Fill());
    GameObject* tutorial = &object->gameObject();
    auto* manager = tutorial->AddComponent<TutorialTopManager>();
    // The manager needs the loader for its button list and the loader needs the object to
    // activate, so they are linked both ways.
    manager->TutorialLoader_ = loader;
    loader->tutorialObject = tutorial;

    TutorialMask* base = TutorialMask::Build(&tutorial->transform(), "baseMask");
    // Passed as a function, not a value: the mask asks again in each LateUpdate and so follows the
    // panel if it moves.
    base->hole = DrawingArea;
    manager->baseMask = base;
    manager->spinFocusMask = base;  // one dim serves both: its hollow is the drawing area itself

    // The touch area over the drawing panel; scripts and the README call it checkDraw.
    ui::RectTransform* area = ui::MakeNode(tutorial, "checkDraw", ui::Placing::Fill());
    // Must precede TutorialTouch, which picks up the observer in its Awake.
    area->gameObject().AddComponent<TapObserver>();
    auto* touch = area->gameObject().AddComponent<TutorialTouch>();
    touch->area = DrawingArea;
    manager->checkDraw = touch;

    // Dark text without an outline, since this caption lies on the bright panel; the next one
    // stands over the scene.
    manager->drawFontMain = TutorialCaption::Build(&tutorial->transform(), "drawFontMain", "tutorial.draw", 470, 72, true);
    manager->drawFontSub = TutorialCaption::Build(&tutorial->transform(), "drawFontSub", "tutorial.drawDone", 1080, 72);
    // Starts inactive, so nothing dims or locks the menu unless the loader finds the tutorial due.
    tutorial->SetActive(false);
    return root;
}
