// Touch phases over frames, the mouse as finger 0, and window-to-viewport conversion.
#include "UiFixture.h"
#include <SDL.h>

using engine::Input;
using engine::TouchPhase;

namespace {

// Pointer input is fed in either directly or as SDL events, and the touches visible after each
// frame are checked. Queued events take effect when a frame runs, and a finger shows one phase per
// frame, so nearly every step is an injection, a Frame call and then assertions. SDL positions
// count y downwards from the top of the window, while touches are reported in viewport pixels with
// y upwards. The two helpers build the SDL events that the later tests send.
SDL_Event MouseButton(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = 0;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// SDL gives finger positions as fractions of the window from 0 to 1, with y measured from the top,
// unlike the pixel positions of the mouse helper.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

}  // namespace

using InputTest = UiFixture;

TEST_F(InputTest, BeganAndEndedAreEachSeenForExactlyOneFrame) {
    Input::InjectPointer(0, TouchPhase::Began, {100, 200});
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));

    // No event is queued for this frame, so the held finger falls from Began to Stationary and the
    // button-down edge disappears.
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_FALSE(Input::GetMouseButtonDown(0));

    Input::InjectPointer(0, TouchPhase::Moved, {130, 240});
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // The delta is measured from the previous position: 130 - 100 = 30 and 240 - 200 = 40.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(30, 40));
    EXPECT_EQ(Input::mousePosition(), glm::vec2(130, 240));

    Input::InjectPointer(0, TouchPhase::Ended, {130, 240});
    Frame();
    // A lifted finger stays in the list for the frame that reports Ended and is dropped on the
    // next one.
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));

    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
}

TEST_F(InputTest, PressAndReleaseQueuedTogetherStillShowBothPhases) {
    // The automation may queue a whole tap before one frame runs; neither phase may be swallowed.
    Input::InjectPointer(0, TouchPhase::Began, {10, 10});
    Input::InjectPointer(0, TouchPhase::Ended, {10, 10});
    Input::InjectPointer(0, TouchPhase::Began, {20, 20});
    std::vector<TouchPhase> seen;
    // Three queued events need three frames, one phase each. The fourth frame has nothing left to
    // deliver, so the second press reads Stationary.
    for (int i = 0; i < 4; ++i) {
        Frame();
        if (Input::touchCount() > 0) seen.push_back(Input::GetTouch(0).phase);
    }
    EXPECT_EQ(seen, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Ended, TouchPhase::Began, TouchPhase::Stationary}));
    EXPECT_EQ(Input::GetTouch(0).tapCount, 2);  // the second press came right after the first release
}

TEST_F(InputTest, FingersAreTrackedSeparately) {
    Input::InjectPointer(0, TouchPhase::Began, {10, 10});
    Input::InjectPointer(1, TouchPhase::Began, {500, 500});
    Frame();
    ASSERT_EQ(Input::touchCount(), 2);
    Input::InjectPointer(1, TouchPhase::Ended, {500, 500});
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    // Finger 1 is still listed while its release is reported. It leaves one frame later, and
    // finger 0 remains.
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Ended);
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
}

TEST_F(InputTest, MovementOrReleaseOfAFingerThatIsNotDownIsIgnored) {
    Input::InjectPointer(3, TouchPhase::Moved, {10, 10});
    Input::InjectPointer(3, TouchPhase::Ended, {10, 10});
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Input::GetTouch(5).fingerId, 0);  // out of range gives a default touch, no crash
}

// The expected x is the window x minus the left bar, and the expected y is the window height minus
// the window y minus the bottom bar. For the last row that gives 270 - 0 = 270 and 1200 - 120 -
// 120 = 960.
TEST_F(InputTest, WindowToViewportRemovesLetterboxAndFlipsY) {
    struct Case {
        int vw, vh, vx, vy, ww, wh;
        glm::vec2 window, expected;
    };
    const Case cases[] = {
        {1080, 1920, 0, 0, 1080, 1920, {0, 0}, {0, 1920}},            // top-left corner is the viewport's top
        {1080, 1920, 0, 0, 1080, 1920, {540, 1920}, {540, 0}},
        {540, 960, 230, 0, 1000, 960, {230, 960}, {0, 0}},            // wide window: bars left and right
        {540, 960, 230, 0, 1000, 960, {500, 480}, {270, 480}},
        {540, 960, 0, 120, 540, 1200, {0, 1080}, {0, 0}},            // tall window: bars top and bottom
        {540, 960, 0, 120, 540, 1200, {270, 120}, {270, 960}},
    };
    for (const Case& c : cases) {
        SetScreen(c.vw, c.vh, c.vx, c.vy, c.ww, c.wh);
        EXPECT_EQ(Input::WindowToViewport(c.window), c.expected) << c.window.x << "," << c.window.y;
    }
}

TEST_F(InputTest, SdlMouseActsAsFingerZeroInViewportPixels) {
    SetScreen(540, 960, 230, 0, 1000, 960);
    Input::ProcessSDLEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 330, 860));
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    // The left bar is 230 wide, so x is 330 - 230 = 100, and y is flipped to 960 - 860 = 100.
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(100, 100));

    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 340;
    motion.motion.y = 850;
    Input::ProcessSDLEvent(motion);
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(110, 110));

    Input::ProcessSDLEvent(MouseButton(SDL_MOUSEBUTTONUP, 340, 850));
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));

    // Mouse events SDL synthesises from touches must not double the finger.
    SDL_Event synthetic = MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10);
    // SDL marks mouse events made from touches with this id. The same touch also arrives as a
    // finger event, so counting both would give two presses.
    synthetic.button.which = SDL_TOUCH_MOUSEID;
    Input::ProcessSDLEvent(synthetic);
    Frame(2);
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, SdlFingersGetSmallIdsFromZero) {
    SetScreen(1080, 1920, 0, 0, 1080, 1920);
    Input::ProcessSDLEvent(Finger(SDL_FINGERDOWN, 9001, 0.5f, 0.25f));
    Input::ProcessSDLEvent(Finger(SDL_FINGERDOWN, 4242, 0.1f, 0.9f));
    Frame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    // In a 1080x1920 viewport, 0.5 across is 540, and 0.25 down from the top is 0.75 * 1920 = 1440
    // up from the bottom.
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(540, 1440));
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);

    Input::ProcessSDLEvent(Finger(SDL_FINGERUP, 9001, 0.5f, 0.25f));
    // One frame reports the release and the next drops the touch, which frees id 0 before another
    // finger lands.
    Frame(2);
    Input::ProcessSDLEvent(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f));
    Frame();
    ASSERT_EQ(Input::touchCount(), 2);
    // The finger that stayed down has moved to index 0, so the newcomer sits at index 1 although
    // its id is 0. An index into the touch list is not a finger id.
    EXPECT_EQ(Input::GetTouch(1).fingerId, 0);  // the freed id is reused, so a lone finger is finger 0
}

TEST_F(InputTest, LosingFocusCancelsHeldFingers) {
    Input::ProcessSDLEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10));
    // The second frame takes the press past Began, so the focus loss hits a finger that is already
    // held.
    Frame(2);
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Input::ProcessSDLEvent(focus);
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    // The cancelled touch is visible for one frame, like a normal release, so code following the
    // finger gets a chance to let go.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
}
