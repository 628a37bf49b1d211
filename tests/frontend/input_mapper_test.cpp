// SDL events as the game sees them: viewport points (origin bottom-left) from window points on a
// high-DPI window, one pointer however many sources press, taps from keys and pad buttons, and
// the pause the window's focus implies.
#include "frontend/input_mapper.h"

#include <gtest/gtest.h>

#include "engine/input/input.h"

namespace frontend {
namespace {

using engine::Vec2;

// A 540 × 960 point window drawn at twice the pixels.
constexpr DisplayMetrics HIDPI{540, 960, 1080, 1920};

// Events are built by these helpers, passed through Send into one mapper and one engine::Input,
// and read back through the Input's queries after Latch. SDL_Event is a union, so Mouse fills
// either the motion or the button member, whichever the event type selects. Button events are the
// left button. The default source id 0 stands for a real mouse, as opposed to SDL_TOUCH_MOUSEID.
SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.which = which;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        e.button.which = which;
    }
    return e;
}

// Finger positions are fractions of the window from its top-left corner, not window points, so the
// mapper only has to flip y: 0.1 down becomes 0.9 up. The default touch id only has to differ from
// SDL_MOUSE_TOUCHID, which marks touches to be dropped.
SDL_Event Finger(Uint32 type, float x, float y, SDL_FingerID finger = 1, SDL_TouchID touch = 7) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.x = x;
    e.tfinger.y = y;
    e.tfinger.fingerId = finger;
    e.tfinger.touchId = touch;
    return e;
}

// Only the keycode and the repeat flag are set; the scancode and the modifiers stay zero, so
// mapping must not depend on them.
SDL_Event Key(Uint32 type, SDL_Keycode key, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

SDL_Event Pad(Uint32 type, SDL_GameControllerButton button) {
    SDL_Event e{};
    e.type = type;
    e.cbutton.button = static_cast<Uint8>(button);
    return e;
}

SDL_Event Window(SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = static_cast<Uint8>(id);
    return e;
}

// GoogleTest builds a new fixture for each test, so no held pointer, last position or pause state
// carries over from one test to the next.
class InputMapperTest : public ::testing::Test {
protected:
    MappedEvent Send(const SDL_Event& e) { return mapper.Map(e, HIDPI, input); }
    // Starts a new input frame. The ThisFrame queries answer for what was sent before the latest
    // Latch, so a test has to latch between sending and asking.
    void Latch() { input.BeginFrame(); }
    void ExpectPointer(Vec2 p) {
        EXPECT_NEAR(input.PointerPosition().x, p.x, 1e-4);
        EXPECT_NEAR(input.PointerPosition().y, p.y, 1e-4);
    }

    InputMapper mapper;
    engine::Input input;
};

TEST_F(InputMapperTest, MouseClickLandsAtTheViewportPointOfItsWindowPosition) {
    // Window points, not drawable pixels: (135, 240) of 540 × 960 is a quarter across and a
    // quarter down, whatever the pixel density.
    Send(Mouse(SDL_MOUSEBUTTONDOWN, 135, 240));
    Latch();
    EXPECT_TRUE(input.PointerPressedThisFrame());
    EXPECT_FALSE(input.PositionlessPressThisFrame());
    // 135 / 540 = 0.25 across; 240 / 960 = 0.25 down, which is 1 - 0.25 = 0.75 from the bottom.
    // Dividing by the 1080 × 1920 pixels would give 0.125 across instead.
    ExpectPointer({0.25f, 0.75f});

    Send(Mouse(SDL_MOUSEMOTION, 540, 960));
    Send(Mouse(SDL_MOUSEBUTTONUP, 540, 960));
    Latch();
    EXPECT_TRUE(input.PointerReleasedThisFrame());
    EXPECT_FALSE(input.PointerHeld());
    // The window's bottom-right corner is x = 1 and, counted from the bottom, y = 0.
    ExpectPointer({1.0f, 0.0f});
}

TEST_F(InputMapperTest, DragsOutsideTheWindowStayOnItsEdge) {
    Send(Mouse(SDL_MOUSEBUTTONDOWN, 10, 10));
    Send(Mouse(SDL_MOUSEMOTION, -50, 2000));
    Latch();
    // -50 across is clamped to 0, and 2000 is past the 960 points of height, so y is clamped to
    // the bottom edge, again 0.
    ExpectPointer({0.0f, 0.0f});
}

TEST_F(InputMapperTest, TouchesCountOnceAndOnlyTheFirstFingerLeads) {
    // SDL's mouse events made up from a touch are dropped: the finger events carry the touch.
    Send(Mouse(SDL_MOUSEBUTTONDOWN, 270, 480, SDL_TOUCH_MOUSEID));
    Latch();
    EXPECT_FALSE(input.PointerPressedThisFrame());

    Send(Finger(SDL_FINGERDOWN, 0.2f, 0.1f, 1));
    Send(Finger(SDL_FINGERDOWN, 0.9f, 0.9f, 2));
    // Finger 2 would put the pointer at (0.8, 0.2) if it were followed; the check below still
    // wants finger 1's place, (0.2, 1 - 0.1).
    Send(Finger(SDL_FINGERMOTION, 0.8f, 0.8f, 2));
    Latch();
    EXPECT_TRUE(input.PointerPressedThisFrame());
    ExpectPointer({0.2f, 0.9f});

    Send(Finger(SDL_FINGERUP, 0.9f, 0.9f, 2));
    Latch();
    // Lifting the second finger must not release the pointer, because the first one still holds
    // it.
    EXPECT_TRUE(input.PointerHeld());
    Send(Finger(SDL_FINGERUP, 0.3f, 0.2f, 1));
    Latch();
    EXPECT_TRUE(input.PointerReleasedThisFrame());
    // The lifting event brings its own position, with no motion before it: (0.3, 1 - 0.2).
    ExpectPointer({0.3f, 0.8f});
}

TEST_F(InputMapperTest, TouchesMadeUpFromTheMouseAreIgnored) {
    Send(Finger(SDL_FINGERDOWN, 0.5f, 0.5f, 1, SDL_MOUSE_TOUCHID));
    Latch();
    EXPECT_FALSE(input.PointerPressedThisFrame());
}

TEST_F(InputMapperTest, TapKeysPressAtTheLastPointerOrTheCentre) {
    for (SDL_Keycode key : {SDLK_SPACE, SDLK_RETURN, SDLK_KP_ENTER}) {
        // Each key gets an unused mapper and input, so there is no earlier pointer position and
        // the press has to fall back to the centre.
        InputMapper fresh;
        engine::Input in;
        fresh.Map(Key(SDL_KEYDOWN, key), HIDPI, in);
        in.BeginFrame();
        EXPECT_TRUE(in.PointerPressedThisFrame()) << key;
        EXPECT_EQ(in.PointerPosition(), Vec2(0.5f, 0.5f)) << key;
        EXPECT_TRUE(in.PositionlessPressThisFrame()) << key;
        fresh.Map(Key(SDL_KEYUP, key), HIDPI, in);
        in.BeginFrame();
        EXPECT_TRUE(in.PointerReleasedThisFrame()) << key;
    }

    // A motion with no button down still sets the last pointer position: 54 / 540 = 0.1 across and
    // 96 / 960 = 0.1 down, hence (0.1, 0.9). The key press then lands there rather than at the
    // centre.
    Send(Mouse(SDL_MOUSEMOTION, 54, 96));
    Send(Key(SDL_KEYDOWN, SDLK_SPACE));
    Send(Key(SDL_KEYDOWN, SDLK_SPACE, true));  // auto-repeat is no new tap
    Latch();
    EXPECT_TRUE(input.PointerPressedThisFrame());
    ExpectPointer({0.1f, 0.9f});
    // This repeat has a frame to itself; if it counted as a tap, the press would show here with
    // nothing else to account for it.
    Send(Key(SDL_KEYDOWN, SDLK_SPACE, true));
    Latch();
    EXPECT_FALSE(input.PointerPressedThisFrame());
}

TEST_F(InputMapperTest, AKeyReleaseDoesNotEndAMouseDrag) {
    Send(Mouse(SDL_MOUSEBUTTONDOWN, 100, 100));
    Send(Key(SDL_KEYDOWN, SDLK_SPACE));
    // Two sources press and one lets go. The pointer is released only when no source holds it, so
    // the mouse keeps the drag alive.
    Send(Key(SDL_KEYUP, SDLK_SPACE));
    Latch();
    EXPECT_TRUE(input.PointerHeld());
    EXPECT_FALSE(input.PointerReleasedThisFrame());
}

TEST_F(InputMapperTest, EscapeAndPadBAreBackPadAIsATap) {
    Send(Key(SDL_KEYDOWN, SDLK_ESCAPE));
    Latch();
    EXPECT_TRUE(input.BackPressedThisFrame());
    EXPECT_FALSE(input.PointerPressedThisFrame());

    // Escape is still down here, as its release was never sent; pad B has to register as a back
    // press regardless.
    Send(Pad(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_B));
    Latch();
    EXPECT_TRUE(input.BackPressedThisFrame());

    Send(Pad(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A));
    Latch();
    EXPECT_TRUE(input.PointerPressedThisFrame());
    EXPECT_TRUE(input.PositionlessPressThisFrame());
    // No pointer event came before in this test, so the pad's tap falls at the centre as a key's
    // would.
    ExpectPointer({0.5f, 0.5f});
    Send(Pad(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_A));
    Latch();
    EXPECT_TRUE(input.PointerReleasedThisFrame());
}

TEST_F(InputMapperTest, WindowCommands) {
    EXPECT_EQ(Send(Key(SDL_KEYDOWN, SDLK_F11)).command, WindowCommand::TOGGLE_FULLSCREEN);
    // Holding F11 sends repeats, which would flip the window between modes if each one counted.
    EXPECT_EQ(Send(Key(SDL_KEYDOWN, SDLK_F11, true)).command, WindowCommand::NONE);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_EQ(Send(quit).command, WindowCommand::QUIT);
    EXPECT_EQ(Send(Window(SDL_WINDOWEVENT_CLOSE)).command, WindowCommand::QUIT);

    SDL_Event added{};
    added.type = SDL_CONTROLLERDEVICEADDED;
    added.cdevice.which = 3;
    const MappedEvent m = Send(added);
    EXPECT_EQ(m.command, WindowCommand::CONTROLLER_ADDED);
    // The id in the added event is handed on unchanged, so the caller knows which controller to
    // open.
    EXPECT_EQ(m.device, 3);
}

TEST_F(InputMapperTest, FocusLossPausesOnceAndLetsGoOfTheHeldPointer) {
    Send(Mouse(SDL_MOUSEBUTTONDOWN, 270, 480));
    Latch();
    EXPECT_EQ(Send(Window(SDL_WINDOWEVENT_FOCUS_LOST)).command, WindowCommand::PAUSE);
    // Minimising a window that has already lost focus is the same pause, so the mapper has to
    // remember that it reported one.
    EXPECT_EQ(Send(Window(SDL_WINDOWEVENT_MINIMIZED)).command, WindowCommand::NONE);
    Latch();
    // No button-up event was sent: the loss of focus itself releases the pointer, since the real
    // release may go to another window.
    EXPECT_TRUE(input.PointerReleasedThisFrame());
    EXPECT_FALSE(input.PointerHeld());

    EXPECT_EQ(Send(Window(SDL_WINDOWEVENT_FOCUS_GAINED)).command, WindowCommand::RESUME);
    EXPECT_EQ(Send(Window(SDL_WINDOWEVENT_FOCUS_GAINED)).command, WindowCommand::NONE);
    // After the resume the mapper is ready to pause again, and minimising alone is enough to do
    // it.
    EXPECT_EQ(Send(Window(SDL_WINDOWEVENT_MINIMIZED)).command, WindowCommand::PAUSE);
}

}  // namespace
}  // namespace frontend
