// Touch state over frames: events are queued as they arrive and applied at the start of a frame.
#include "platform/input/Input.h"
#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include <SDL.h>
#include <algorithm>
#include <deque>
#include <unordered_map>

namespace engine {
namespace {

// Turns mouse, finger and injected pointer events into a list of touches that changes once per
// frame. Event handlers append to g_queue, and BeginFrame retires finished touches, resets the
// rest and applies the queue in order until Apply refuses an event. That event and those behind it
// wait for the next frame, so a press and release arriving together are still seen separately.
// Queries read the resulting g_touches; hovering is the exception, as it moves g_mousePos at once.
// Install has to run first, since it hooks BeginFrame into the frame loop.
struct Pending {
    int finger;
    TouchPhase phase;
    glm::vec2 pos;
};

// Kept per finger id after its touch is gone, so the next press can be compared with the last
// release. A negative endTime means no release yet.
struct TapMemo {
    double endTime = -1.0;
    glm::vec2 endPos{0.0f};
    int count = 0;
};

// A second tap counts as a multi-tap when it lands this soon and this close to the last release.
constexpr double kMultiTapSeconds = 0.3;
constexpr float kMultiTapPixels = 40.0f;

std::vector<Touch> g_touches;
std::deque<Pending> g_queue;
glm::vec2 g_mousePos{0.0f};
bool g_mouseHeld = false;
// Maps SDL's finger ids to our small ones. Like g_mouseHeld it changes when an event arrives, so
// it can run ahead of g_touches, which changes when the event is applied.
std::vector<std::pair<SDL_FingerID, int>> g_fingerMap;
std::unordered_map<int, TapMemo> g_taps;
bool g_installed = false;

// The pointer goes stale once g_touches grows or is erased from, so use it before either.
Touch* FindTouch(int finger) {
    for (Touch& t : g_touches)
        if (t.fingerId == finger) return &t;
    return nullptr;
}

bool IsOver(TouchPhase p) { return p == TouchPhase::Ended || p == TouchPhase::Canceled; }

void Queue(int finger, TouchPhase phase, glm::vec2 pos) { g_queue.push_back({finger, phase, pos}); }

// Applies one event; false when it must wait for the next frame so a phase is not skipped.
bool Apply(const Pending& ev) {
    Touch* t = FindTouch(ev.finger);
    switch (ev.phase) {
    case TouchPhase::Began: {
        if (t) {
            if (IsOver(t->phase)) return false;  // the old touch must show its end first
            // A press on a finger we think is held means we missed its release: continue it.
            t->deltaPosition += ev.pos - t->position;
            t->position = ev.pos;
            // A touch that began this frame stays Began, or the press would never be reported.
            if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
            return true;
        }
        TapMemo& memo = g_taps[ev.finger];
        // After a release at 10.0 s, a press at 10.2 s within 40 pixels raises the count to 2; one
        // at 10.4 s starts again at 1.
        bool again = memo.endTime >= 0.0 && Time::unscaledTime - memo.endTime <= kMultiTapSeconds &&
                     glm::length(ev.pos - memo.endPos) <= kMultiTapPixels;
        memo.count = again ? memo.count + 1 : 1;
        g_touches.push_back({ev.finger, ev.pos, glm::vec2(0.0f), TouchPhase::Began, memo.count});
        break;
    }
    case TouchPhase::Moved:
    case TouchPhase::Stationary:
        if (!t || IsOver(t->phase)) return true;  // movement of a finger that is not down: nothing to move
        // Several moves can be applied in one frame, so deltas add up: x going 10, 13, 18 gives 3
        // + 5 = 8.
        t->deltaPosition += ev.pos - t->position;
        if (ev.pos != t->position && t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
        t->position = ev.pos;
        break;
    case TouchPhase::Ended:
    case TouchPhase::Canceled:
        if (!t || IsOver(t->phase)) return true;
        if (t->phase == TouchPhase::Began) return false;  // let the press be seen for its own frame
        t->deltaPosition += ev.pos - t->position;
        t->position = ev.pos;
        t->phase = ev.phase;
        {
            TapMemo& memo = g_taps[ev.finger];
            memo.endTime = Time::unscaledTime;
            memo.endPos = ev.pos;
        }
        break;
    }
    if (ev.finger == 0) g_mousePos = ev.pos;
    return true;
}

// Hands out the lowest free id: with 0 and 1 down, lifting 0 makes the next press 0 again. If the
// old touch 0 has not been retired yet, Apply holds the new press back.
int AllocateFinger() {
    for (int id = 0;; ++id) {
        bool used = (id == 0 && g_mouseHeld) ||
                    std::any_of(g_fingerMap.begin(), g_fingerMap.end(), [id](auto& p) { return p.second == id; });
        if (!used) return id;
    }
}

int LookupFinger(SDL_FingerID sdlId) {
    for (auto& [s, id] : g_fingerMap)
        if (s == sdlId) return id;
    return -1;
}

// SDL reports mouse positions in window points; Screen holds drawable pixels, which differ on HiDPI.
glm::vec2 MouseToViewport(Uint32 windowID, int x, int y) {
    // A window 800 points wide with 1600 drawable pixels gives scale 2, so x = 100 becomes 200. An
    // unknown window or one of zero size keeps scale 1.
    glm::vec2 scale(1.0f);
    if (SDL_Window* w = SDL_GetWindowFromID(windowID)) {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(w, &ww, &wh);
        if (ww > 0 && wh > 0)
            scale = {float(Screen::windowWidth) / float(ww), float(Screen::windowHeight) / float(wh)};
    }
    return Input::WindowToViewport(glm::vec2(float(x), float(y)) * scale);
}

glm::vec2 FingerToViewport(float nx, float ny) {
    return Input::WindowToViewport({nx * float(Screen::windowWidth), ny * float(Screen::windowHeight)});
}

}  // namespace

void Input::Install() {
    if (g_installed) return;
    g_installed = true;
    Engine::Hooks().beginFrame.push_back([] { BeginFrame(); });
}

void Input::BeginFrame() {
    std::erase_if(g_touches, [](const Touch& t) { return IsOver(t.phase); });
    for (Touch& t : g_touches) {
        // Resetting comes before the queue is applied, so a phase or delta other than these comes
        // from this frame's events.
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = glm::vec2(0.0f);
    }
    while (!g_queue.empty()) {
        if (!Apply(g_queue.front())) break;
        g_queue.pop_front();
    }
}

glm::vec2 Input::WindowToViewport(glm::vec2 p) {
    // Flips y: with a window height of 1080 and viewportY 60, a point 100 below the top becomes
    // 1080 - 100 - 60 = 920.
    return {p.x - float(Screen::viewportX), float(Screen::windowHeight) - p.y - float(Screen::viewportY)};
}

void Input::InjectPointer(int fingerId, TouchPhase phase, glm::vec2 screenPos) { Queue(fingerId, phase, screenPos); }

void Input::ProcessSDLEvent(const SDL_Event& e) {
    if (sdlEventListener) sdlEventListener(e);
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
        // SDL also reports touches as mouse events under this id; taking both would count one
        // press twice.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        g_mouseHeld = true;
        Queue(0, TouchPhase::Began, MouseToViewport(e.button.windowID, e.button.x, e.button.y));
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !g_mouseHeld) break;
        g_mouseHeld = false;
        Queue(0, TouchPhase::Ended, MouseToViewport(e.button.windowID, e.button.x, e.button.y));
        break;
    case SDL_MOUSEMOTION: {
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        glm::vec2 p = MouseToViewport(e.motion.windowID, e.motion.x, e.motion.y);
        if (g_mouseHeld) Queue(0, TouchPhase::Moved, p);
        else if (!FindTouch(0)) g_mousePos = p;
        break;
    }
    case SDL_FINGERDOWN: {
        if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
        // A refused finger never enters the map, so its later motion and release are ignored too.
        if (!multiTouchEnabled && (!g_fingerMap.empty() || g_mouseHeld)) break;
        int id = AllocateFinger();
        g_fingerMap.push_back({e.tfinger.fingerId, id});
        Queue(id, TouchPhase::Began, FingerToViewport(e.tfinger.x, e.tfinger.y));
        break;
    }
    case SDL_FINGERMOTION: {
        int id = LookupFinger(e.tfinger.fingerId);
        if (id >= 0) Queue(id, TouchPhase::Moved, FingerToViewport(e.tfinger.x, e.tfinger.y));
        break;
    }
    case SDL_FINGERUP: {
        int id = LookupFinger(e.tfinger.fingerId);
        if (id < 0) break;
        Queue(id, TouchPhase::Ended, FingerToViewport(e.tfinger.x, e.tfinger.y));
        std::erase_if(g_fingerMap, [&](auto& p) { return p.first == e.tfinger.fingerId; });
        break;
    }
    case SDL_WINDOWEVENT:
        // Releases that happen outside the window never arrive; cancel rather than leave fingers stuck.
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            // If the press is still queued there is no touch to take a position from, so the last
            // pointer position stands in.
            for (auto& [s, id] : g_fingerMap) Queue(id, TouchPhase::Canceled, FindTouch(id) ? FindTouch(id)->position : g_mousePos);
            if (g_mouseHeld) Queue(0, TouchPhase::Canceled, g_mousePos);
            // Once the map is empty, a late release from one of these fingers finds no id and is
            // dropped.
            g_fingerMap.clear();
            g_mouseHeld = false;
        }
        break;
    default:
        break;
    }
}

int Input::touchCount() { return static_cast<int>(g_touches.size()); }

Touch Input::GetTouch(int i) {
    if (i < 0 || i >= touchCount()) return {};
    return g_touches[static_cast<size_t>(i)];
}

bool Input::GetMouseButton(int button) {
    const Touch* t = button == 0 ? FindTouch(0) : nullptr;
    return t && !IsOver(t->phase);
}

bool Input::GetMouseButtonDown(int button) {
    const Touch* t = button == 0 ? FindTouch(0) : nullptr;
    return t && t->phase == TouchPhase::Began;
}

bool Input::GetMouseButtonUp(int button) {
    const Touch* t = button == 0 ? FindTouch(0) : nullptr;
    // A canceled touch reports as released too, so code waiting for the button to come up is not
    // left hanging.
    return t && IsOver(t->phase);
}

glm::vec2 Input::mousePosition() { return g_mousePos; }

// Leaves g_installed set because the hook stays registered; clearing it would let Install add a
// second one.
void Input::Reset() {
    g_touches.clear();
    g_queue.clear();
    g_fingerMap.clear();
    g_taps.clear();
    g_mouseHeld = false;
    g_mousePos = glm::vec2(0.0f);
}

}  // namespace engine
