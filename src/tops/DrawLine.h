// The drawing panel: turns one finger's strokes into ink-metered lines and publishes them as the wing drawing.
#pragma once
#include "platform/core/EventBus.h"
#include "platform/core/GameObject.h"
#include "tops/DrawPanelServices.h"
#include "platform/core/Routine.h"
#include "platform/render/Material.h"
#include "tops/WingData.h"
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine { class Camera; class LineRenderer; }
namespace engine::ui { class Image; }
class DrawArea;

class DrawLine : public engine::Component, public DrawingPanelArea {
public:
    engine::Ref<engine::Camera> camera2D;
    std::string LinePrefab;                      // line template; the plain stroke line when empty
    std::shared_ptr<engine::Material> RainbowMat;
    engine::Ref<engine::Transform> finger;         // tutorial hand, a child of the panel
    float ratioWidth = 0.8f;
    float offsetY = 1.0f;

    std::vector<engine::Ref<engine::GameObject>> lines;
    engine::Ref<engine::GameObject> currentLine;
    engine::Ref<engine::LineRenderer> lineRenderer;
    WingStrokes listPoints;
    Data::Stroke points;
    std::shared_ptr<engine::Material> defaultMat;
    engine::Ref<DrawArea> myCollider;
    glm::vec2 lastMousePos{0.0f}, startMousePos{0.0f};
    glm::vec3 startLinePos{0.0f};
    glm::vec2 leftMiddleDrawLineScreenPoint{0.0f};
    glm::vec3 InitialFinger{0.0f};
    bool isShowTutorial = false;
    float minLinePosX = 0.0f, maxLinePosX = 0.0f;
    bool pressed = false;
    bool strokeAccepted = false;  // true: the press landed inside the area and the stroke is accepted
    bool disableDrawing = false;
    bool firstDrawEnd = false;
    bool isTopScene = false, isMakingVideoScene = false;
    int inkLevel = -1;
    float InitialInk = 1.0f;
    float strokeInk = 0.0f;
    float currInk = 0.0f;
    float maxInk = 1.0f;
    engine::Ref<engine::ui::Image> PRBar;
    engine::Event<float> OnPRBar;  // the bar's fill, 0..1, after every update
    engine::RoutineHandle corTutorialMultipleDraws;
    int prevAutoDrawingIndex = 0;

    void ResetDrawLine();
    void ClearAllLines();
    void AutoDrawing();
    void ShowTutorial();
    void HideTutorial();
    void DrawLineByData(WingStrokes& data);
    static float CalculateInk(const WingStrokes& data);
    // Fits a stored shape into the panel, in place; returns (scale, x offset, y offset).
    static glm::vec3 FixedDataPoints(WingStrokes& data);
    engine::Camera* GetCamera() const { return camera2D.get(); }
    DrawArea* GetCollider() const { return myCollider; }
    void PrintData() const;
    void SetActiveButtonClearLines(bool active);

    // Steering asks this: a touch that starts here draws (or does nothing) instead of steering.
    bool IsScreenPointInArea(glm::vec2 screen) const override;
    // Panel units (0..1 across, 0..0.5 up from the bottom-left corner) to screen pixels.
    std::optional<glm::vec2> PanelToScreen(const glm::vec2& panel) const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void UpdateInkBudget();
    void HandleInput();
    void Press(const glm::vec2& touch);
    void Drag(const glm::vec2& touch);
    void Release();
    void ClearLine();
    void SetBar(float fill);
    float InkFill() const;
    engine::GameObject* CreateLine(const glm::vec3& world);
    void AppendLinePoint(engine::LineRenderer* lr, const glm::vec3& world);
    void CheckEnable();
    glm::vec3 ScreenToPanelWorld(const glm::vec2& screen) const;
    float UnitPixels() const;  // one panel unit in screen pixels
    float VisibleWidthAtPanel() const;
    engine::Routine TutorialSweep();
    engine::Routine TutorialFace();
    engine::Routine TutorialStroke(glm::vec2 from, glm::vec2 to, float seconds, float arc);
    void ResetFinger(bool shown);
    engine::RoutineHandle sweep_;
    static constexpr float kScratchInk = 0.12f;  // panel units of ink between two drawing sounds
    float inkSinceScratch_ = 0.0f;
};
