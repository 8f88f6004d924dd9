// The drawing panel: strokes from the first touch, ink metering, the bar, the tutorial hand and auto drawing.
#include "tops/DrawLine.h"
#include "common/Global.h"
#include "common/InGameSoundManager.h"
#include "platform/core/Services.h"
#include "tops/BattleHost.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Screen.h"
#include "platform/core/Templates.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Graphics.h"
#include "state/DataConfig.h"
#include "tops/DrawArea.h"
#include "tops/EventDispatcher.h"
#include "tops/PlayerMovement.h"
#include "tops/UtilityToucher.h"
#include "tops/WingTemplates.h"
#include <algorithm>
#include <cmath>
#include <limits>

using engine::GameObject;

namespace {
// Screen points become world points this far in front of the panel's camera (the panel's plane).
constexpr float kPanelDepth = 10.0f;

bool MultipleDraws() { return Quorvane::DataConfig::Get_Quorvane_Enable_MultipleDraws(); }

glm::vec3 Flat(const glm::vec2& v) { return {v.x, v.y, 0.0f}; }
}  // namespace

// ---------------------------------------------------------------- set-up

void DrawLine::Awake() {
    myCollider = GetComponent<DrawArea>();
    // Keeps the hand's resting place, which ResetFinger restores and both tutorials take their
    // position or depth from.
    if (finger) InitialFinger = finger->localPosition();
}

void DrawLine::Start() {
    WingTemplates::EnsureRegistered();
    if (!myCollider) myCollider = GetComponent<DrawArea>();
    // A zero vector counts as not recorded yet, which covers a hand that was assigned after Awake.
    if (finger && InitialFinger == glm::vec3(0.0f)) InitialFinger = finger->localPosition();
    // Only the built-in line needs this material. With a LinePrefab, CreateLine leaves the
    // prefab's own material in place unless one was set here.
    if (!defaultMat && LinePrefab.empty()) defaultMat = WingTemplates::LineMaterial();
    currInk = 0.0f;
    Data::CurrInk = 0.0f;

    const std::string& scene = engine::SceneManager::ActiveSceneName();
    isMakingVideoScene = scene == "MakingVideoScene";
    isTopScene = scene == "TopScene" || isMakingVideoScene || scene == "EndlessModeScene";

    if (isTopScene) {
        if (engine::Transform* bar = transform().Find("InkIntervalCanvas/PRBar/PRBar"))
            PRBar = bar->gameObject().GetComponent<engine::ui::Image>();
        SetBar(0.0f);
        if (isMakingVideoScene) StartRoutine(Global::Delay(0.2f, [this] { SetBar(0.5f); }));
        float w = VisibleWidthAtPanel();
        // The share of the visible width that the panel takes. A panel 3 wide in a view 4 wide
        // gives 0.75, and on a screen 1080 pixels wide UnitPixels then returns 810, the length of
        // one stroke unit.
        if (w > 0.0f) ratioWidth = transform().localScale().x / w;
    } else {
        // In battle the panel only lends its area and camera to steering and the battle camera.
        setEnabled(false);
        // The reverse of the step above: the stored share becomes a world width for this camera.
        // The panel is made half as high as wide, so its centre goes w / 4 above its lower edge,
        // and that edge ends up offsetY above the bottom of the view.
        float w = ratioWidth * VisibleWidthAtPanel();
        if (camera2D && w > 0.0f) {
            glm::vec3 s = transform().localScale();
            transform().setLocalScale({w, w / 2.0f, s.z});
            glm::vec3 p = transform().position();
            // Depth is measured along the camera's forward axis, not as the straight distance to
            // the panel, because viewport points are placed by that depth.
            float depth = glm::dot(p - camera2D->transform().position(), camera2D->transform().forward());
            float bottom = camera2D->ViewportToWorldPoint({0.5f, 0.0f, depth}).y;
            transform().setPosition({p.x, bottom + offsetY + w / 4.0f, p.z});
        }
    }
    // Has to follow the layout above, since the bounds come from the panel's final position and
    // scale. The middle of the left edge is the common origin of stroke points when several
    // strokes may be drawn.
    if (camera2D && myCollider) {
        DrawArea::Box b = myCollider->bounds();
        glm::vec3 s = camera2D->WorldToScreenPoint({b.min.x, b.center().y, b.min.z});
        leftMiddleDrawLineScreenPoint = {s.x, s.y};
    }

    engine::Services::Bind(this);
    // Hidden in battle, the panel claims no part of the screen: a drag anywhere the player sees steers.
    if (isTopScene) engine::Services::Bind<DrawingPanelArea>(this);
}

void DrawLine::OnDestroy() {
    // Unbinding leaves a newer panel's binding in place.
    engine::Services::Unbind(this);
    engine::Services::Unbind<DrawingPanelArea>(this);
}

// Measures between the left and right edges of the view at the panel's depth. Without a camera the
// result is 0, which Start takes as a sign to leave the ratio and the layout alone.
float DrawLine::VisibleWidthAtPanel() const {
    if (!camera2D) return 0.0f;
    float depth = glm::dot(transform().position() - camera2D->transform().position(), camera2D->transform().forward());
    glm::vec3 a = camera2D->ViewportToWorldPoint({0.0f, 0.5f, depth});
    glm::vec3 b = camera2D->ViewportToWorldPoint({1.0f, 0.5f, depth});
    return glm::length(b - a);
}

// Pixels in one stroke unit. Points and ink are kept in this unit, so a drawing costs the same ink
// on a small screen as on a large one.
float DrawLine::UnitPixels() const { return ratioWidth * static_cast<float>(engine::Screen::width); }

glm::vec3 DrawLine::ScreenToPanelWorld(const glm::vec2& screen) const {
    if (!camera2D) return glm::vec3(0.0f);
    return camera2D->ScreenToWorldPoint({screen.x, screen.y, kPanelDepth});
}

bool DrawLine::IsScreenPointInArea(glm::vec2 screen) const {
    if (!camera2D || !myCollider) return false;
    glm::vec3 w = ScreenToPanelWorld(screen);
    return myCollider->OverlapPoint({w.x, w.y});
}

// Panel points start at the lower left corner and use the panel's width as the unit on both axes.
// With the corner at (100, 50) and a width of 800 pixels, (0.5, 0.25) lands on (500, 250).
std::optional<glm::vec2> DrawLine::PanelToScreen(const glm::vec2& panel) const {
    if (!camera2D || !myCollider) return std::nullopt;
    DrawArea::Box b = myCollider->bounds();
    glm::vec3 bl = camera2D->WorldToScreenPoint({b.min.x, b.min.y, b.min.z});
    glm::vec3 br = camera2D->WorldToScreenPoint({b.max.x, b.min.y, b.min.z});
    float unit = br.x - bl.x;
    return glm::vec2(bl.x, bl.y) + panel * unit;
}

// ---------------------------------------------------------------- per frame

void DrawLine::Update() {
    // The budget is brought up to date first, so a stroke in this frame is measured against the
    // current limit. It also runs while drawing is disabled.
    UpdateInkBudget();
    if (!disableDrawing) HandleInput();
}

void DrawLine::UpdateInkBudget() {
    // Does nothing until the ink level differs from the last one seen or the flag asks for it. The
    // flag is consumed here, so one change leads to one recalculation.
    if (inkLevel == Data::UpgradeInkLevel() && !Data::InkUpgradeChanged) return;
    Data::InkUpgradeChanged = false;
    inkLevel = Data::UpgradeInkLevel();
    InitialInk = static_cast<float>(Quorvane::DataConfig::Get_Quorvane_Upgrade_InitialInkAmount()) / 100.0f;
    const float rate = static_cast<float>(Quorvane::DataConfig::Get_Quorvane_Upgrade_InkUpgradeRate()) / 1000.0f;
    const float brushInk = static_cast<float>(Data::CurrBrushConfig.ink) / 100.0f;
    // Each level adds a share of the starting amount, and the brush scales the whole. With
    // InitialInk 2, rate 0.1, level 3 and a brush at 100 percent: (2 + 0.1 * 2 * 3) * 1 = 2.6.
    maxInk = (InitialInk + rate * (InitialInk * static_cast<float>(inkLevel))) * brushInk;
    Data::MaxInk = maxInk;
    if (isTopScene) SetBar(InkFill());
}

float DrawLine::InkFill() const {
    // A budget of nothing (a zero parameter or brush) reads as a full bar once anything is drawn.
    if (!(maxInk > 0.0f)) return currInk > 0.0f ? 1.0f : 0.0f;
    return currInk / maxInk;
}

void DrawLine::SetBar(float fill) {
    // Anything not finite shows as an empty bar, and a stroke that ran slightly over the budget
    // shows as a full one.
    float f = std::isfinite(fill) ? std::clamp(fill, 0.0f, 1.0f) : 0.0f;
    if (PRBar) {
        PRBar->fillAmount = f;
        // Reads the value back from the image, so OnPRBar hears what the bar really holds. It is
        // called even when there is no image.
        f = PRBar->fillAmount;
    }
    OnPRBar(f);
}

void DrawLine::HandleInput() {
    const glm::vec2 touch = UtilityToucher::GetMousePosition();
    if (!pressed) {
        // Only the start of a touch is tested against the UI. Once pressed, the stroke goes on
        // over buttons until the touch ends, and Drag first runs in the frame after the press.
        if (UtilityToucher::GetMouseDown() && !UtilityToucher::IsTouchOnUI()) Press(touch);
        return;
    }
    if (UtilityToucher::GetMouse()) Drag(touch);
    else Release();
}

void DrawLine::Press(const glm::vec2& touch) {
    pressed = true;
    if (isTopScene && finger && finger->gameObject().activeSelf()) HideTutorial();
    lastMousePos = startMousePos = touch;
    startLinePos = ScreenToPanelWorld(touch);
    // Both extremes start at the press and Drag widens them. Release compares how far each lies
    // from startLinePos to choose the wing's side.
    minLinePosX = maxLinePosX = startLinePos.x;
    // A press outside the area still counts as pressed but is never accepted, so sliding into the
    // panel afterwards does not begin a stroke. The finger has to be lifted first.
    strokeAccepted = camera2D && myCollider && myCollider->OverlapPoint({startLinePos.x, startLinePos.y});
    currentLine.reset();
    lineRenderer = nullptr;
    strokeInk = 0.0f;
    inkSinceScratch_ = 0.0f;
    points.clear();
    if (!strokeAccepted) return;
    // One drawing at a time: a new stroke replaces the old one and gives the ink back.
    if (!MultipleDraws()) ClearLine();
    GameObject* line = CreateLine(startLinePos);
    currentLine = line;
    lineRenderer = line ? line->GetComponent<engine::LineRenderer>() : nullptr;
    // Several strokes share the panel's left middle as origin, which keeps their places relative
    // to each other. A single stroke is measured from its own start, so its first point is (0, 0),
    // and a finger 80 pixels to the right with a unit of 800 gives (0.1, 0).
    const glm::vec2 ref = MultipleDraws() ? leftMiddleDrawLineScreenPoint : startMousePos;
    points.push_back(Flat((touch - ref) / UnitPixels()));
}

void DrawLine::Drag(const glm::vec2& touch) {
    // The budget is tested before a step is added, so the last step may end slightly above maxInk.
    // After that the line stops growing, while Release still keeps what was drawn.
    if (strokeAccepted && currInk < maxInk && touch != lastMousePos && lineRenderer && currentLine) {
        glm::vec3 p = ScreenToPanelWorld(touch);
        // Leaving the area keeps the stroke running along its border rather than dropping points.
        glm::vec2 clamped = myCollider->bounds().ClampXY({p.x, p.y});
        p.x = clamped.x;
        p.y = clamped.y;
        // A finger moving outside the area can keep clamping to the same border point. Skipping
        // the repeat costs no ink and adds no zero-length step.
        if (p != lineRenderer->GetPosition(lineRenderer->positionCount() - 1)) {
            AppendLinePoint(lineRenderer, p);
            // The stored point comes from the clamped position, not the raw touch, so the wing
            // matches the visible line and ink is charged only for what is drawn.
            glm::vec3 q = camera2D->WorldToScreenPoint(p);
            const glm::vec2 ref = MultipleDraws() ? leftMiddleDrawLineScreenPoint : startMousePos;
            points.push_back(Flat((glm::vec2(q.x, q.y) - ref) / UnitPixels()));
            if (p.x > maxLinePosX) maxLinePosX = p.x;
            else if (p.x < minLinePosX) minLinePosX = p.x;
            // Two points are certain here: Press stored the first one for every accepted stroke,
            // and the second was pushed just above.
            float d = glm::distance(points[points.size() - 1], points[points.size() - 2]);
            currInk += d;
            Data::CurrInk = currInk;
            strokeInk += d;
            // A pencil's scratch as the ink flows: the first bit of a stroke, then every stretch of it.
            if (inkSinceScratch_ <= 0.0f || inkSinceScratch_ + d >= kScratchInk) {
                Global::PlaySound(InGameSoundManager::Moments::Drawing);
                // Cleared before the current step is added, so the step that made the sound
                // already counts toward the next stretch.
                inkSinceScratch_ = 0.0f;
            }
            inkSinceScratch_ += d;
            if (isTopScene) SetBar(InkFill());
        }
    }
    lastMousePos = touch;
}

void DrawLine::Release() {
    pressed = false;
    const bool multiple = MultipleDraws();
    // An accepted press that never moved has no ink and goes to the other branch, together with
    // presses outside the area.
    if (strokeAccepted && strokeInk > 0.0f) {
        SetActiveButtonClearLines(true);
        // From here on ClearLine owns the line. Until this point only currentLine refers to it,
        // which is why the other branch destroys it itself.
        lines.push_back(currentLine);
        // The wing grows on the side the stroke reaches farther; a tie goes left.
        bool right = multiple || (maxLinePosX - startLinePos.x > startLinePos.x - minLinePosX);
        // Entry 0 of a stored stroke is a side marker, not a point, so loops over stored strokes
        // start at 1. With a start at x = 2 and extremes 1 and 5, the reach is 3 to the right
        // against 1 to the left, and the marker is (1, 0, 0).
        points.insert(points.begin(), right ? glm::vec3(1, 0, 0) : glm::vec3(-1, 0, 0));
        listPoints.push_back(points);
        // The complete list is published again after each stroke, so with several strokes the
        // earlier ones stay part of the wing.
        Data::WingPoints = listPoints;
        if (!firstDrawEnd) {
            firstDrawEnd = true;
            if (!isTopScene) CheckEnable();
        }
    } else {
        if (GameObject* line = currentLine.get()) GameObject::Destroy(line);
        if (strokeAccepted && strokeInk == 0.0f && !multiple) {
            // A tap in the area erases the wing; the press already gave the ink back, so the bar
            // must say so too (or the start button would stay offered for a wing that is gone).
            Data::WingPoints.reset();
            if (isTopScene) SetBar(InkFill());
        }
    }
    currentLine.reset();
    lineRenderer = nullptr;
    points.clear();
    Global::VibrationHaptic(1);
}

void DrawLine::CheckEnable() {
    // Runs once, after the first finished stroke outside the top scenes. If drawing in battle is
    // allowed, the panel stays usable and only the special attack parts and the glow are moved.
    // Otherwise input is switched off and the panel's renderers are hidden, while the object stays
    // active.
    if (Quorvane::DataConfig::Get_Quorvane_Enable_DrawInBattle()) {
        const char* bar = "SpecialAttackCanvas/SpecialAttackGroup/Popup/PRBarSpecialAttack";
        const char* button = "SpecialAttackCanvas/SpecialAttackGroup/Popup/ButtonSpecialAttack";
        if (engine::Transform* t = transform().Find(bar)) t->setLocalPosition({0.0f, 278.0f, 0.0f});
        if (engine::Transform* t = transform().Find(button)) t->setLocalPosition({353.0f, 255.0f, 0.0f});
        if (engine::Transform* t = transform().Find("VFX_Glow")) t->setLocalPosition({0.412f, 0.731f, 0.378f});
        return;
    }
    disableDrawing = true;
    if (auto* mr = GetComponent<engine::MeshRenderer>()) mr->setEnabled(false);
    if (transform().childCount() > 0)
        if (auto* mr = transform().GetChild(0)->gameObject().GetComponent<engine::MeshRenderer>()) mr->setEnabled(false);
    if (auto* lr = GetComponent<engine::LineRenderer>()) lr->setEnabled(false);
}

// ---------------------------------------------------------------- lines

GameObject* DrawLine::CreateLine(const glm::vec3& world) {
    // The line becomes a child of the panel but is placed at the panel's position with no
    // rotation. Callers add it to a list or to currentLine, since nothing here remembers it.
    GameObject* go = engine::Instantiate(LinePrefab.empty() ? WingTemplates::kLine : LinePrefab, &transform());
    if (!go) return nullptr;
    go->transform().SetPositionAndRotation(transform().position(), glm::quat(1, 0, 0, 0));
    go->layer = gameObject().layer;
    auto* lr = go->GetComponent<engine::LineRenderer>();
    if (!lr) return go;
    // The rainbow look needs both the brush name and its material; if either is missing, the
    // default material applies.
    if (Data::CurrentBrushName() == "Rainbow" && RainbowMat) {
        lr->material = RainbowMat;
        const auto& palette = WingLook::Get().rainbow;
        if (!palette.empty()) {
            lr->startColor = palette.front();
            lr->endColor = palette.back();
        }
    } else if (defaultMat) {
        lr->material = defaultMat;
    }
    // Begins with two equal points, so the renderer has an end to work with from the start. Drag
    // appends after them, while the straight tutorial lines move the second one.
    lr->SetPositions({world, world});
    // Thickness is a percentage of the width the template came with: 0.1 at 150 becomes 0.15.
    const float w = lr->startWidth * static_cast<float>(Data::CurrBrushConfig.lineThickness) / 100.0f;
    lr->startWidth = lr->endWidth = w;
    return go;
}

void DrawLine::AppendLinePoint(engine::LineRenderer* lr, const glm::vec3& world) {
    if (!lr) return;
    int n = lr->positionCount() + 1;
    lr->setPositionCount(n);
    lr->SetPosition(n - 1, world);
    // Vibrates on every second point. The first appended point makes n = 3 and is felt, the next
    // makes 4 and is not.
    if (n % 2 == 1) Global::VibrationHaptic(0);
}

// Removes the drawn lines and returns their ink, but leaves Data::WingPoints and the bar as they
// are. Callers that mean to erase the wing must reset those themselves.
void DrawLine::ClearLine() {
    for (auto& l : lines)
        if (GameObject* go = l.get()) GameObject::Destroy(go);
    lines.clear();
    listPoints.clear();
    currInk = 0.0f;
    Data::CurrInk = 0.0f;
}

void DrawLine::SetActiveButtonClearLines(bool active) {
    // The button has three possible homes, tried in order: the in-game canvas during a battle, a
    // bound ClearLinesButton service, and last the panel's own canvas.
    if (BattleHost::Current()) {
        if (engine::Transform* t = transform().Find("UICanvasDrawLineInGame/ButtonClearLines"))
            t->gameObject().SetActive(active);
        return;
    }
    if (auto* host = engine::Services::Find<ClearLinesButton>()) {
        host->SetActiveButtonClearLines(active);
        return;
    }
    if (engine::Transform* t = transform().Find("UICanvasDrawLine/ButtonClearLines")) t->gameObject().SetActive(active);
}

// ---------------------------------------------------------------- operations

void DrawLine::ResetDrawLine() {
    // A running tutorial is restarted rather than just cleared, because ClearLine alone would
    // destroy the line it is drawing and end its routine.
    if (isShowTutorial) {
        HideTutorial();
        ShowTutorial();
    } else {
        ClearLine();
    }
    if (!isMakingVideoScene) Data::WingPoints.reset();
    if (isTopScene) SetBar(0.0f);
}

void DrawLine::ClearAllLines() {
    ClearLine();
    if (isTopScene) SetBar(0.0f);
    Data::WingPoints.reset();
    SetActiveButtonClearLines(false);
    // Raised last, so listeners find the lines, the ink and the stored wing already cleared.
    EventDispatcher::Raise(ClearDrawLineEvent{});
}

void DrawLine::AutoDrawing() {
    std::vector<WingStrokes> candidates;
    // Shapes from this source are taken without an ink test, while those from LoadAllData must
    // cost something and fit within maxInk.
    for (auto& d : WingData::LoadAllData_2()) candidates.push_back(std::move(d.listPoints));
    for (auto& d : WingData::LoadAllData()) {
        float ink = CalculateInk(d.listPoints);
        if (ink > 0.0f && ink <= maxInk) candidates.push_back(std::move(d.listPoints));
    }
    if (candidates.empty()) {
        engine::Log("auto drawing: no stored wing shape fits the ink");
        return;
    }
    const int count = static_cast<int>(candidates.size());
    // Drawn again while it repeats the previous choice. The count > 1 test in the loop matters:
    // with a single candidate there is no other index to find, and the loop would never end.
    int index = engine::Random::Range(0, count);
    while (count > 1 && index == prevAutoDrawingIndex) index = engine::Random::Range(0, count);
    Data::WingPoints = std::move(candidates[static_cast<size_t>(index)]);
    prevAutoDrawingIndex = index;
    // Has to come before the ink is counted, because it rescales the stored points in place and
    // its ClearLine sets the ink to 0. Counting earlier would measure the old size and then lose
    // the result.
    DrawLineByData(*Data::WingPoints);
    currInk = CalculateInk(*Data::WingPoints);
    Data::CurrInk = currInk;
    if (isTopScene) SetBar(InkFill());
}

// Replaces whatever is on the panel with the given strokes. The data is changed on the way:
// FixedDataPoints resizes it to fit, and the resized strokes are the ones kept in listPoints.
void DrawLine::DrawLineByData(WingStrokes& data) {
    if (data.empty()) return;
    HideTutorial();
    ClearLine();
    const glm::vec3 fit = FixedDataPoints(data);
    const float s = fit.x, ox = fit.y, oy = fit.z;
    const float unit = UnitPixels();
    const glm::vec2 lm = leftMiddleDrawLineScreenPoint;
    for (auto& stroke : data) {
        GameObject* line = nullptr;
        engine::LineRenderer* lr = nullptr;
        for (size_t i = 1; i < stroke.size(); ++i) {
            // Stored units become pixels measured from the panel's left middle. With several
            // strokes the offset is already inside the points and ox and oy are 0; with a single
            // stroke it is added only here.
            glm::vec2 screen = lm + glm::vec2(ox + s * stroke[i].x, oy + s * stroke[i].y) * unit;
            glm::vec3 world = ScreenToPanelWorld(screen);
            // The first point creates the line and the later ones extend it. A stroke holding only
            // its side marker draws nothing but is still kept in listPoints.
            if (!line) {
                line = CreateLine(world);
                lr = line ? line->GetComponent<engine::LineRenderer>() : nullptr;
            } else {
                AppendLinePoint(lr, world);
            }
        }
        if (line) lines.push_back(line);
        listPoints.push_back(stroke);
    }
    SetActiveButtonClearLines(true);
}

// Starts at index 2 because entry 0 is the side marker: the first real step runs from point 1 to
// point 2. A stroke with fewer than two real points costs nothing.
float DrawLine::CalculateInk(const WingStrokes& data) {
    float ink = 0.0f;
    for (auto& s : data)
        for (size_t i = 2; i < s.size(); ++i) ink += glm::distance(s[i], s[i - 1]);
    return ink;
}

// Returns the scale still to be applied, then the x and y offset. The scale is 1 on every path,
// because any resizing is done on the points themselves before returning.
glm::vec3 DrawLine::FixedDataPoints(WingStrokes& data) {
    if (data.empty() || data[0].size() <= 1) return {1.0f, 0.0f, 0.0f};
    float minX = data[0][1].x, maxX = minX, minY = data[0][1].y, maxY = minY;
    for (auto& s : data)
        for (size_t i = 1; i < s.size(); ++i) {
            minX = std::min(minX, s[i].x);
            maxX = std::max(maxX, s[i].x);
            minY = std::min(minY, s[i].y);
            maxY = std::max(maxY, s[i].y);
        }
    const float w = maxX - minX, hgt = maxY - minY;
    // A flat or single-point shape has no extent on an axis: that axis sets no limit (and a shape
    // with none at all keeps its size) instead of dividing by zero.
    float h = 1.0f;
    // Fits the shape into 60 percent of a panel 1 wide and 0.5 high, keeping its proportions. For
    // w = 2 and hgt = 0.5 the limits are 0.5 and 1, so h = 0.6 * 0.5 = 0.3 and the shape becomes
    // 0.6 by 0.15.
    if (w > 0.0f && hgt > 0.0f) h = 0.6f * std::min(1.0f / w, 0.5f / hgt);
    else if (w > 0.0f) h = 0.6f / w;
    else if (hgt > 0.0f) h = 0.6f * 0.5f / hgt;
    // Centres the scaled shape across the panel. With h = 0.3 and x from 1 to 3, ox = 0.2 - 0.3 =
    // -0.1, so the shape runs from 0.2 to 0.8. The y offset puts its middle at 0, the height of
    // the left middle origin.
    const float ox = (1.0f - w * h) / 2.0f - minX * h;
    const float oy = -minY * h - hgt * h / 2.0f;
    const bool multiple = MultipleDraws();
    // At scale 1 the points need no resizing. A single stroke just reports its offset, while
    // several strokes can skip the loop only if there is no offset to write into them either.
    if (h == 1.0f) {
        if (!multiple) return {1.0f, ox, oy};
        if (ox == 0.0f && oy == 0.0f) return {1.0f, 0.0f, 0.0f};
    }
    // Several strokes get scale and offset written into their points. A single stroke is only
    // scaled and its offset returned, so the stored shape does not take on the place where it is
    // shown.
    for (auto& s : data)
        for (size_t i = 1; i < s.size(); ++i)
            s[i] = multiple ? glm::vec3(h * s[i].x + ox, h * s[i].y + oy, h * s[i].z) : s[i] * h;
    return multiple ? glm::vec3(1.0f, 0.0f, 0.0f) : glm::vec3(1.0f, ox, oy);
}

void DrawLine::PrintData() const { engine::Log("DrawLine listPoints: " + WingData{listPoints}.ToJson()); }

// ---------------------------------------------------------------- tutorial hand

void DrawLine::ResetFinger(bool shown) {
    if (!finger) return;
    finger->setLocalPosition(InitialFinger);
    finger->gameObject().SetActive(shown);
}

void DrawLine::ShowTutorial() {
    if (!finger) return;
    // The tutorial matches the drawing mode: one horizontal sweep for a single stroke, a small
    // face for several. The face routine sets isShowTutorial and clears the panel itself.
    if (!MultipleDraws()) {
        isShowTutorial = true;
        ClearLine();
        ResetFinger(true);
        sweep_ = StartRoutine(TutorialSweep());
    } else {
        corTutorialMultipleDraws = StartRoutine(TutorialFace());
    }
}

void DrawLine::HideTutorial() {
    // Without this test, callers such as DrawLineByData, which call it whether or not the hand is
    // showing, would wipe the player's strokes through the ClearLine below.
    if (!isShowTutorial) return;
    // Either of the two routines may be the one running, so both are stopped before their lines
    // are destroyed.
    StopRoutine(corTutorialMultipleDraws);
    StopRoutine(sweep_);
    isShowTutorial = false;
    ClearLine();
    if (finger) finger->gameObject().SetActive(false);
}

namespace {
// A tutorial line lives in the panel's own units so it follows the panel wherever it is laid out.
engine::LineRenderer* LocalLine(GameObject* line, const glm::vec3& localPoint) {
    auto* lr = line ? line->GetComponent<engine::LineRenderer>() : nullptr;
    if (!lr) return nullptr;
    lr->useWorldSpace = false;
    lr->SetPositions({localPoint, localPoint});
    return lr;
}
// Keeps the line one unit away from the hand on the z axis, so the two do not share a depth.
constexpr glm::vec3 kLineLift{0.0f, 0.0f, 1.0f};
}  // namespace

// Repeats until it is stopped or its line or hand is gone. Each pass takes two seconds and ends at
// the mirror image of the start: from x = -0.3 the hand passes 0 at half time and stops at 0.3.
engine::Routine DrawLine::TutorialSweep() {
    const glm::vec3 start = InitialFinger;
    GameObject* line = CreateLine(transform().TransformPoint(start + kLineLift));
    if (!line) co_return;
    // Listed like a drawn line, so ClearLine removes it. That can happen while the routine waits,
    // which is why lineRef is tested again before each step.
    lines.push_back(line);
    engine::Ref<GameObject> lineRef(line);
    engine::LineRenderer* lr = LocalLine(line, start + kLineLift);
    for (;;) {
        for (float t = 0.0f;; t += engine::Time::deltaTime) {
            if (!lineRef || !finger) co_return;
            float k = std::min(1.0f, t / 2.0f);
            glm::vec3 p = start;
            p.x = start.x + (-start.x - start.x) * k;
            finger->setLocalPosition(p);
            // Only the second point follows the hand, so the line stretches from the fixed start
            // and shrinks back when a new pass begins.
            lr->SetPosition(1, p + kLineLift);
            if (k >= 1.0f) break;
            co_await engine::NextFrame();
        }
        // Leaves the full line on screen for a frame, and makes sure the outer loop gives up
        // control between passes.
        co_await engine::NextFrame();
    }
}

engine::Routine DrawLine::TutorialStroke(glm::vec2 from, glm::vec2 to, float seconds, float arc) {
    if (!finger) co_return;
    const float z = InitialFinger.z;
    finger->setLocalPosition({from.x, from.y, z});
    GameObject* line = CreateLine(transform().TransformPoint(finger->localPosition() + kLineLift));
    if (!line) co_return;
    lines.push_back(line);
    engine::Ref<GameObject> lineRef(line);
    engine::LineRenderer* lr = LocalLine(line, finger->localPosition() + kLineLift);
    for (float t = 0.0f;; t += engine::Time::deltaTime) {
        if (!lineRef || !finger) co_return;
        float k = std::min(1.0f, t / seconds);
        glm::vec2 p = from + (to - from) * k;
        // The factor 4 * k * (1 - k) is 0 at both ends and 1 halfway. With an arc of -0.2 and both
        // ends at y = -0.15, the middle of the stroke dips to -0.35.
        p.y += arc * 4.0f * k * (1.0f - k);  // one arc of that height, downward when negative
        finger->setLocalPosition({p.x, p.y, z});
        // A straight stroke only needs its end moved, while a curve adds a point each frame to
        // keep the path already travelled.
        if (arc == 0.0f) {
            lr->SetPosition(1, finger->localPosition() + kLineLift);
        } else {
            lr->setPositionCount(lr->positionCount() + 1);
            lr->SetPosition(lr->positionCount() - 1, finger->localPosition() + kLineLift);
        }
        // Tested after the point is set, so the stroke reaches its exact end however uneven the
        // frames are.
        if (k >= 1.0f) break;
        co_await engine::NextFrame();
    }
}

// Draws two vertical strokes as eyes and a sagging arc as a mouth, over and over. Each stroke is
// awaited, so they follow one another, and HideTutorial ends the loop by stopping the routine.
engine::Routine DrawLine::TutorialFace() {
    isShowTutorial = true;
    ClearLine();
    ResetFinger(true);
    ClearLine();
    for (;;) {
        co_await TutorialStroke({-0.1f, 0.315f}, {-0.1f, 0.045f}, 0.5f, 0.0f);
        co_await engine::Wait(0.6);
        co_await TutorialStroke({0.1f, 0.315f}, {0.1f, 0.045f}, 0.5f, 0.0f);
        co_await engine::Wait(0.6);
        co_await TutorialStroke({-0.132f, -0.15f}, {0.142f, -0.15f}, 0.5f, -0.2f);
        co_await engine::Wait(1.0);
        // Wipes the finished face before the next round; otherwise three more lines would pile up
        // on the panel each time.
        ClearLine();
    }
}
