// The shared start of the menu scenes, so the league menu and the endless menu light, frame and draw alike.
#include "battle/MenuScene.h"
#include "battle/SkyboxController.h"
#include "platform/render/Light.h"
#include "platform/ui/Factory.h"
#include "tops/DrawLine.h"
#include "tops/DrawLinePanel.h"

MenuSceneBasics BuildMenuSceneBasics() {
    engine::GameObject* sun = engine::GameObject::Create("Directional Light");
    sun->transform().setEulerAngles({50, -30, 0});
    sun->AddComponent<engine::Light>();
    SkyboxController::CreateMenuCamera();
    MenuSceneBasics out;
    out.drawLine = DrawLinePanel::Build();
    out.clearLines = DrawLinePanel::PanelButton(out.drawLine, "UICanvasDrawLine/ButtonClearLines");
    out.autoDrawing = DrawLinePanel::PanelButton(out.drawLine, "UICanvasDrawLine/ButtonAutoDrawing");
    out.canvas = engine::ui::MakeCanvas("UICanvas", 0);
    out.canvas->gameObject().tag = "UICanvas";
    return out;
}
