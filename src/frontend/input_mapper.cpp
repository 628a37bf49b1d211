// SDL event translation: mouse, touch, keys, game controller buttons and window focus.
#include "frontend/input_mapper.h"

#include "engine/input/input.h"

namespace frontend {

namespace {
// Reduces mouse, touch, keyboard and controller input to the one pointer the game knows, and
// passes quit, pause, fullscreen and controller changes back as window commands. Map handles each
// event; the first source to press takes holder_ and sends the press through Down, and presses
// from other sources are ignored until Up frees it. lastPointer_ remembers where the pointer was,
// so presses without a position have somewhere to land. Losing focus releases a held press before
// the pause is reported.
bool IsTapKey(SDL_Keycode key) {
    return key == SDLK_SPACE || key == SDLK_RETURN || key == SDLK_KP_ENTER;
}
}  // namespace

// The caller sets holder_ first; this only queues the press and marks the pointer as down.
void InputMapper::Down(engine::Input& input, engine::Vec2 at, bool positional) {
    input.QueuePointerDown(at, positional);
    pointerDown_ = true;
}

// Frees the holder as well, so the next press from any source is accepted.
void InputMapper::Up(engine::Input& input, engine::Vec2 at) {
    input.QueuePointerUp(at);
    pointerDown_ = false;
    holder_ = Holder::NONE;
}

// Because Up clears holder_, the real release that may arrive later matches no holder and is not
// queued a second time.
MappedEvent InputMapper::Pause(engine::Input& input) {
    // A press cut short by the focus going away must not stay held for the game.
    if (pointerDown_) Up(input, TapPosition());
    // Minimising can bring several of these window events in a row; only the first gives a PAUSE.
    if (paused_) return {};
    paused_ = true;
    return {WindowCommand::PAUSE};
}

MappedEvent InputMapper::Resume() {
    // Focus gained without an earlier pause, such as when the window first opens, gives no
    // command.
    if (!paused_) return {};
    paused_ = false;
    return {WindowCommand::RESUME};
}

MappedEvent InputMapper::Map(const SDL_Event& event, const DisplayMetrics& metrics,
                             engine::Input& input) {
    switch (event.type) {
        case SDL_QUIT:
            return {WindowCommand::QUIT};

        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    return Pause(input);
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    return Resume();
                case SDL_WINDOWEVENT_CLOSE:
                    return {WindowCommand::QUIT};
                default:
                    return {};
            }

        // Touch screens also send mouse events SDL makes up from the fingers; the finger events
        // below already carry them.
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
                return {};
            // Remembered even while another source holds the pointer, so a key released later lets
            // go at the mouse's newest place.
            lastPointer_ = metrics.WindowToViewport(static_cast<float>(event.button.x),
                                                    static_cast<float>(event.button.y));
            if (holder_ == Holder::NONE) {
                holder_ = Holder::MOUSE;
                Down(input, *lastPointer_);
            }
            return {};
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
                return {};
            lastPointer_ = metrics.WindowToViewport(static_cast<float>(event.button.x),
                                                    static_cast<float>(event.button.y));
            // A click made while, say, Space holds the pointer was not queued as a press, so its
            // release must not end the key's hold.
            if (holder_ == Holder::MOUSE) Up(input, *lastPointer_);
            return {};
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) return {};
            lastPointer_ = metrics.WindowToViewport(static_cast<float>(event.motion.x),
                                                    static_cast<float>(event.motion.y));
            input.QueuePointerMove(*lastPointer_);
            return {};

        // SDL turns mouse clicks into touches too when asked; those are not real fingers.
        case SDL_FINGERDOWN:
            if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) return {};
            // SDL gives finger positions as fractions of the window, not pixels, so the display
            // metrics are not needed.
            lastPointer_ = DisplayMetrics::TouchToViewport(event.tfinger.x, event.tfinger.y);
            if (holder_ == Holder::NONE) {
                holder_ = Holder::FINGER;
                // Kept so that only this finger's release ends the press; others may come and go
                // meanwhile.
                finger_ = event.tfinger.fingerId;
                Down(input, *lastPointer_);
            }
            return {};
        case SDL_FINGERUP:
            if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) return {};
            if (holder_ == Holder::FINGER && event.tfinger.fingerId == finger_) {
                lastPointer_ = DisplayMetrics::TouchToViewport(event.tfinger.x, event.tfinger.y);
                Up(input, *lastPointer_);
            }
            return {};
        case SDL_FINGERMOTION:
            // The game has one pointer: the first finger down.
            if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) return {};
            // While a finger holds the pointer, moves of other fingers would make it jump between
            // them.
            if (holder_ == Holder::FINGER && event.tfinger.fingerId != finger_) return {};
            lastPointer_ = DisplayMetrics::TouchToViewport(event.tfinger.x, event.tfinger.y);
            input.QueuePointerMove(*lastPointer_);
            return {};

        case SDL_KEYDOWN: {
            const SDL_Keycode key = event.key.keysym.sym;
            if (key == SDLK_F11 && !event.key.repeat) return {WindowCommand::TOGGLE_FULLSCREEN};
            if (key == SDLK_ESCAPE || key == SDLK_AC_BACK) {
                // One press is one step back, however long the key is held; the repeats are
                // swallowed.
                if (!event.key.repeat) input.QueueBack();
                return {};
            }
            // A held key sends repeated key-down events, and those must not start a press, for
            // instance after a pause has released the first one.
            if (IsTapKey(key) && !event.key.repeat && holder_ == Holder::NONE) {
                holder_ = Holder::KEY;
                Down(input, TapPosition(), false);
            }
            return {};
        }
        case SDL_KEYUP:
            if (IsTapKey(event.key.keysym.sym) && holder_ == Holder::KEY) Up(input, TapPosition());
            return {};

        case SDL_CONTROLLERBUTTONDOWN:
            // Back is a single event without a hold, so the release of B needs no handling.
            if (event.cbutton.button == SDL_CONTROLLER_BUTTON_B) {
                input.QueueBack();
            } else if (event.cbutton.button == SDL_CONTROLLER_BUTTON_A && holder_ == Holder::NONE) {
                holder_ = Holder::BUTTON;
                Down(input, TapPosition(), false);
            }
            return {};
        case SDL_CONTROLLERBUTTONUP:
            if (event.cbutton.button == SDL_CONTROLLER_BUTTON_A && holder_ == Holder::BUTTON)
                Up(input, TapPosition());
            return {};
        case SDL_CONTROLLERDEVICEADDED:
            return {WindowCommand::CONTROLLER_ADDED, event.cdevice.which};
        case SDL_CONTROLLERDEVICEREMOVED:
            return {WindowCommand::CONTROLLER_REMOVED, event.cdevice.which};

        default:
            return {};
    }
}

}  // namespace frontend
