// Builds the drawing panel of a scene, laid out for the portrait screen.
#include "tops/DrawLinePanel.h"
#include "state/Localization.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Factory.h"
#include "state/DataConfig.h"
#include "tops/DrawArea.h"
#include "tops/DrawLine.h"
#include "tops/WingTemplates.h"

using engine::GameObject;
namespace ui = engine::ui;

namespace {
// The panel's world is far from the arena so the main camera never sees it.
constexpr float kWorldX = 1000.0f;
constexpr float kOrthoSize = 10.0f;   // half the visible height
constexpr float kDepth = 10.0f;       // the panel's plane in front of its camera
constexpr float kBottomMargin = 1.2f; // world units between the screen's bottom and the panel
constexpr float kRatioWidth = 0.8f;

float PixelsPerUnit() { return static_cast<float>(engine::Screen::height) / (2.0f * kOrthoSize); }
}  // namespace

DrawLine* DrawLinePanel::Build(const DrawLinePanelOptions& o) {
    WingTemplates::EnsureRegistered();
    const float aspect = static_cast<float>(engine::Screen::width) / static_cast<float>(engine::Screen::height);
    const float visibleWidth = 2.0f * kOrthoSize * aspect;
    const float w = kRatioWidth * visibleWidth;

    GameObject* camGo = GameObject::Create("Camera2D");
    camGo->layer = o.layer;
    camGo->transform().setPosition({kWorldX, 0.0f, 0.0f});
    auto* cam = camGo->AddComponent<engine::Camera>();
    cam->orthographic = true;
    cam->orthographicSize = kOrthoSize;
    cam->nearClipPlane = 0.1f;
    cam->farClipPlane = 50.0f;
    cam->clearFlags = engine::Camera::ClearFlags::Depth;
    cam->depth = 10.0f;
    cam->cullingMask = 1 << o.layer;

    GameObject* panel = GameObject::Create("DrawLine");
    panel->tag = "DrawLine";
    panel->layer = o.layer;
    const float y = -kOrthoSize + kBottomMargin + w / 4.0f;
    panel->transform().setPosition({kWorldX, y, kDepth});
    panel->transform().setLocalScale({w, w / 2.0f, 1.0f});
    panel->AddComponent<DrawArea>();

    // The sprite sits behind the panel's plane so strokes always draw over it.
    GameObject* sprite = GameObject::Create("Sprite", &panel->transform());
    sprite->layer = o.layer;
    sprite->transform().setLocalPosition({0.0f, 0.0f, 2.0f});
    auto spriteMat = engine::Material::Create("Unlit", engine::ColorFromHex(0xF4FAFF));
    sprite->AddComponent<engine::MeshRenderer>(engine::Primitives::Quad(), spriteMat);
    // In battle the panel only lends its area to steering and the camera; the card would hide the fight.
    if (o.battle) sprite->SetActive(false);

    GameObject* hand = GameObject::Create("Finger", &panel->transform());
    hand->layer = o.layer;
    hand->transform().setLocalPosition({-0.3f, -0.1f, -0.2f});
    hand->transform().setLocalScale({0.5f / w, 1.0f / w, 0.5f});
    hand->AddComponent<engine::MeshRenderer>(engine::Primitives::Sphere(16),
                                             engine::Material::Create("Unlit", engine::ColorFromHex(0xFFC9A8)));
    hand->SetActive(false);

    auto* dl = panel->AddComponent<DrawLine>();
    dl->camera2D = cam;
    dl->finger = &hand->transform();
    dl->InitialFinger = hand->transform().localPosition();
    dl->RainbowMat = WingTemplates::RainbowLineMaterial();
    dl->ratioWidth = kRatioWidth;

    // Screen placements, in reference pixels from the canvas centre, just above the panel.
    const float refScale = 1920.0f / static_cast<float>(engine::Screen::height);
    const float panelTopPx = (kBottomMargin + w / 2.0f) * PixelsPerUnit() * refScale;
    const float aboveY = panelTopPx + 60.0f - 960.0f;

    if (!o.battle) {
        ui::Canvas* inkCanvas = ui::MakeCanvas("InkIntervalCanvas", 5);
        inkCanvas->transform().SetParent(&panel->transform(), false);
        // The row above the panel: [auto drawing, when offered] INK [bar] [Clear].
        ui::Image* track = ui::MakeImage(inkCanvas, "PRBar", ui::Shape::RoundedRect,
                                         ui::Placing::At({0.5f, 0.5f}, {50.0f, aboveY}, {380.0f, 40.0f}),
                                         glm::vec4(0.12f, 0.14f, 0.2f, 0.85f));
        track->cornerRadius = 20.0f;
        track->raycastTarget = false;
        ui::Image* fill = ui::MakeImage(track, "PRBar", ui::Shape::RoundedRect, ui::Placing::Fill(), ui::style::kInk);
        fill->cornerRadius = 20.0f;
        fill->type = ui::ImageType::Filled;
        fill->fillMethod = ui::FillMethod::Horizontal;
        fill->fillAmount = 0.0f;
        fill->raycastTarget = false;
        ui::Text* label = ui::MakeText(inkCanvas, "InkLabel", Tr("ink.label"), ui::TextRole::Body,
                                       ui::Placing::At({0.5f, 0.5f}, {-205.0f, aboveY}, {130.0f, 70.0f}),
                                       ui::style::kDarkText);
        label->style.bold = true;
        label->style.fontSize = 48.0f;  // small print is 36; the label names the bar at a glance
    }

    ui::Canvas* buttons = ui::MakeCanvas(o.battle ? "UICanvasDrawLineInGame" : "UICanvasDrawLine", 6);
    buttons->transform().SetParent(&panel->transform(), false);
    ui::Button* clear = ui::MakeButton(buttons, "ButtonClearLines", Tr("ink.clear"), ui::ButtonStyle::Secondary,
                                       {380.0f, aboveY + 10.0f}, {220.0f, 120.0f});
    engine::Ref<DrawLine> ref(dl);
    clear->onClick.Add([ref] {
        if (ref) ref->ClearAllLines();
    });
    clear->gameObject().SetActive(false);
    if (!o.battle) {
        ui::Button* autoDraw = ui::MakeButton(buttons, "ButtonAutoDrawing", Tr("ink.auto"), ui::ButtonStyle::Secondary,
                                              {-380.0f, aboveY + 10.0f}, {220.0f, 120.0f});
        autoDraw->onClick.Add([ref] {
            if (ref) ref->AutoDrawing();
        });
        autoDraw->gameObject().SetActive(false);
    }
    return dl;
}

engine::ui::Button* DrawLinePanel::PanelButton(DrawLine* panel, const char* path) {
    engine::Transform* t = panel ? panel->transform().Find(path) : nullptr;
    return t ? t->gameObject().GetComponent<engine::ui::Button>() : nullptr;
}

void DrawLinePanel::SyncMenuButtons(engine::ui::Button* clearLines, engine::ui::Button* autoDrawing, bool brushShown) {
    if (clearLines && (!Quorvane::DataConfig::Get_Quorvane_Enable_MultipleDraws() || !brushShown))
        clearLines->gameObject().SetActive(false);
    if (autoDrawing) {
        const bool want = Quorvane::DataConfig::Get_Quorvane_Enable_AutoDrawing() && brushShown;
        if (autoDrawing->gameObject().activeSelf() != want) autoDrawing->gameObject().SetActive(want);
    }
}
