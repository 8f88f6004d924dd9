// A headless engine with input and UI installed, a reference-sized screen and pointer helpers.
#pragma once
#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/ui/UISystem.h"
#include <gtest/gtest.h>

// Runs the engine without a window, one sixtieth of a second a frame, and turns pointer steps into
// injected input. Setup clears the engine and the input, sets the screen, and only then installs
// input and UI. Screen and engine state are static and outlive a test, so teardown puts them back
// as well.
class UiFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Reset();
        engine::Input::Reset();
        SetScreen(1080, 1920, 0, 0, 1080, 1920);
        engine::Input::Install();
        engine::ui::UISystem::Install(true);
    }
    void TearDown() override {
        engine::Engine::Reset();
        engine::Input::Reset();
        SetScreen(1080, 1920, 0, 0, 1080, 1920);
    }
    static void SetScreen(int w, int h, int vx, int vy, int ww, int wh) {
        engine::Screen::width = w;
        engine::Screen::height = h;
        engine::Screen::viewportX = vx;
        engine::Screen::viewportY = vy;
        engine::Screen::windowWidth = ww;
        engine::Screen::windowHeight = wh;
    }
    static void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) engine::Engine::RunFrame(1.0f / 60.0f);
    }
    // Injected input is only seen when a frame runs, so each pointer step runs one.
    static void Press(glm::vec2 p, int finger = 0) {
        engine::Input::InjectPointer(finger, engine::TouchPhase::Began, p);
        Frame();
    }
    static void MoveTo(glm::vec2 p, int finger = 0) {
        engine::Input::InjectPointer(finger, engine::TouchPhase::Moved, p);
        Frame();
    }
    static void Release(glm::vec2 p, int finger = 0) {
        engine::Input::InjectPointer(finger, engine::TouchPhase::Ended, p);
        Frame();
    }
    // Takes two frames, so the press is handled before its release arrives.
    static void Tap(glm::vec2 p) {
        Press(p);
        Release(p);
    }
};
