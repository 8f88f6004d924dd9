// Desktop keys: F11 and Alt+Enter toggle full screen, F12 the debug panel, Esc closes the open panel or asks before quitting.
#include "app/DesktopKeys.h"
#include "ui/DebugPanel.h"
#include "state/Localization.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/Display.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Factory.h"
#include "platform/ui/UISystem.h"
#include <SDL.h>

namespace app {
namespace {

namespace u = engine::ui;

engine::Ref<engine::GameObject> g_question;

void CloseQuestion() {
    if (engine::GameObject* q = g_question.get()) engine::GameObject::Destroy(q);
    g_question.reset();
}

void OpenQuestion() {
    u::Canvas* canvas = u::MakeCanvas("QuitQuestion", 2000);  // above everything, the advert stand-in too
    engine::GameObject* root = &canvas->gameObject();
    engine::GameObject::DontDestroyOnLoad(root);
    // The dimmed backdrop takes every press, so the game below cannot be touched while asking.
    u::Image* back = u::MakeImage(root, "quitBackdrop", u::Shape::Rect, u::Placing::Fill(), {0.0f, 0.0f, 0.0f, 0.55f});
    u::Image* card = u::MakePanel(back, "quitCard", u::Placing::At({0.5f, 0.5f}, {0, 0}, {860, 560}));
    u::MakeText(card, "quitTitle", Tr("quit.title"), u::TextRole::Title, u::Placing::At({0.5f, 0.78f}, {0, 0}, {800, 140}),
                u::style::kDarkText);
    u::MakeText(card, "quitHint", Tr("quit.hint"), u::TextRole::Body,
                u::Placing::At({0.5f, 0.56f}, {0, 0}, {800, 90}), u::style::kDarkText);
    u::Button* quit = u::MakeButton(card, "quitYesButton", Tr("quit.yes"), u::ButtonStyle::Danger, {-200, -150}, {340, 150});
    u::Button* stay = u::MakeButton(card, "quitNoButton", Tr("quit.no"), u::ButtonStyle::Primary, {200, -150}, {340, 150});
    quit->onClick.Add([] { engine::Engine::quitRequested = true; });
    stay->onClick.Add([] { CloseQuestion(); });
    g_question = root;
}

}  // namespace

const std::vector<std::string>& DesktopKeys::DismissButtons() {
    // Endless menu: Esc closes its exit question or its leaderboard, else asks whether to leave the run.
    // The settings panel sits above every other panel but the advert: Esc closes it next.
    static const std::vector<std::string> names = {"adCloseButton", "buttonClose", "buttonNoThanks", "endlessExitNoButton", "okButton",
                                                   "btBackToHome"};
    return names;
}

bool DesktopKeys::QuitQuestionShown() { return g_question.get() != nullptr; }

void DesktopKeys::Escape() {
    if (QuitQuestionShown()) {
        CloseQuestion();
        return;
    }
    for (const std::string& name : DismissButtons()) {
        engine::GameObject* go = u::UISystem::FindShown(name, true);
        if (!go) continue;
        if (auto* b = go->GetComponent<u::Button>()) {
            b->onClick();
            return;
        }
    }
    OpenQuestion();
}

bool DesktopKeys::Handle(const SDL_Event& e) {
    if (e.type != SDL_KEYDOWN || e.key.repeat) return false;
    const SDL_Keycode k = e.key.keysym.sym;
    const bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
    if (k == SDLK_F11 || (alt && (k == SDLK_RETURN || k == SDLK_KP_ENTER))) {
        engine::Display::ToggleFullscreen();
        return true;
    }
    if (k == SDLK_F12) {
        DebugPanel::Toggle();
        return true;
    }
    if (k == SDLK_ESCAPE || k == SDLK_AC_BACK) {
        Escape();
        return true;
    }
    return false;
}

}  // namespace app
