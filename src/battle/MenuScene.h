// What every menu scene starts with: the sun, the menu camera, the drawing panel with its buttons, the main canvas.
#pragma once

class DrawLine;
namespace engine::ui { class Button; class Canvas; }

struct MenuSceneBasics {
    DrawLine* drawLine = nullptr;
    engine::ui::Button* clearLines = nullptr;
    engine::ui::Button* autoDrawing = nullptr;
    engine::ui::Canvas* canvas = nullptr;  // "UICanvas", tagged so
};

// Builds them in the scene under construction (call after the arena preview, which the camera frames).
MenuSceneBasics BuildMenuSceneBasics();
