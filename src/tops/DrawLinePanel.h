// Builds the drawing panel of a scene: its 2D camera, area, sprite, tutorial hand, ink bar and clear button.
#pragma once

class DrawLine;
namespace engine::ui { class Button; }

struct DrawLinePanelOptions {
    // In battle the panel only lends its area; its clear button lives under "UICanvasDrawLineInGame".
    bool battle = false;
    int layer = 5;  // the panel and its camera keep to this layer
};

class DrawLinePanel {
public:
    // Creates the objects in the running scene; the panel is tagged "DrawLine".
    static DrawLine* Build(const DrawLinePanelOptions& options = {});
    // One of the panel's buttons by its path under the panel ("UICanvasDrawLine/ButtonClearLines"); null when absent.
    static engine::ui::Button* PanelButton(DrawLine* panel, const char* path);
    // A menu's clear and auto-drawing buttons follow their parameters and whether the brush choice is shown.
    static void SyncMenuButtons(engine::ui::Button* clearLines, engine::ui::Button* autoDrawing, bool brushShown);
};
