// A value set by dragging along a rect.
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/ui_frame.h"

// Maps a pointer position to a value, and the value to the anchors of the fill and handle. A drag
// runs from PointerDrag through SetNormalizedValue to Set, which constrains the value, moves the
// visuals and then tells listeners.
TL_REGISTER_COMPONENT(engine::Slider)

namespace engine {

namespace {
bool Reversed(SliderDirection d) {
    return d == SliderDirection::RIGHT_TO_LEFT || d == SliderDirection::TOP_TO_BOTTOM;
}
int Axis(SliderDirection d) {
    return d == SliderDirection::LEFT_TO_RIGHT || d == SliderDirection::RIGHT_TO_LEFT ? 0 : 1;
}
}  // namespace

float Slider::Constrain(float v) const {
    // std::clamp needs its bounds in order, so minValue may be above maxValue.
    v = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
    return wholeNumbers ? std::round(v) : v;
}

float Slider::NormalizedValue() const {
    // An empty range would divide by zero below.
    if (maxValue == minValue) return 0.0f;
    return std::clamp((Value() - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::Set(float v, bool notify) {
    // Compares constrained values: a raw 5 in the range 0..1 already counts as 1, so setting 1
    // notifies nobody.
    const float before = Value();
    value = Constrain(v);
    UpdateVisuals();
    if (notify && value != before) onValueChanged.Invoke(value);
}

void Slider::PointerDrag(Vec2 canvasPoint, const Screen& screen) {
    const UiRect rect = FrameOf(*gameObject, screen).CanvasRect();
    const int axis = Axis(direction);
    const float length = rect.Size()[axis];
    if (length <= 0.0f) return;
    float t = std::clamp((canvasPoint[axis] - rect.Min()[axis]) / length, 0.0f, 1.0f);
    // A point 20 along a length of 100 gives 0.2, or 0.8 when reversed.
    if (Reversed(direction)) t = 1.0f - t;
    SetNormalizedValue(t);
}

void Slider::UpdateVisuals() {
    const float t = NormalizedValue();
    const int axis = Axis(direction);
    const bool reversed = Reversed(direction);
    if (RectLayout* fill = fillRect.Get()) {
        // Reversed at t = 0.25, the fill spans 0.75 to 1.
        fill->anchorMin[axis] = reversed ? 1.0f - t : 0.0f;
        fill->anchorMax[axis] = reversed ? 1.0f : t;
    }
    if (RectLayout* handle = handleRect.Get())
        handle->anchorMin[axis] = handle->anchorMax[axis] = reversed ? 1.0f - t : t;
}

}  // namespace engine
