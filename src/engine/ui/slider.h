// A value in a range, set by dragging along the slider's rect; its fill and handle follow it.
#pragma once

#include "engine/scene/object.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {

// Which way the value grows. LEFT_TO_RIGHT 0, RIGHT_TO_LEFT 1, BOTTOM_TO_TOP 2, TOP_TO_BOTTOM 3.
enum class SliderDirection { LEFT_TO_RIGHT, RIGHT_TO_LEFT, BOTTOM_TO_TOP, TOP_TO_BOTTOM };

class Slider : public Selectable {
    TL_COMPONENT(Slider)
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    // Read it through Value(), which keeps it in range; change it through SetValue.
    float value = 0.0f;
    bool wholeNumbers = false;
    SliderDirection direction = SliderDirection::LEFT_TO_RIGHT;
    // The fill's anchors along the direction span 0..value; the handle's anchors sit at value.
    Ref<RectLayout> fillRect;
    Ref<RectLayout> handleRect;
    UiEvent<float> onValueChanged;

    // `value` clamped to the range and, with wholeNumbers, rounded.
    float Value() const { return Constrain(value); }
    // Listeners run only when the constrained value changes.
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    // 0 at minValue .. 1 at maxValue.
    float NormalizedValue() const;
    void SetNormalizedValue(float t) { SetValue(minValue + (maxValue - minValue) * t); }

    // The fill and handle follow the value also when `value` was written directly.
    void OnEnable() override { UpdateVisuals(); }
    void LateUpdate() override { UpdateVisuals(); }

    static void Reflect(TypeBuilder<Slider>& t) {
        ReflectSelectable(t);
        t.Field("minValue", &Slider::minValue)
            .Field("maxValue", &Slider::maxValue)
            .Field("value", &Slider::value)
            .Field("wholeNumbers", &Slider::wholeNumbers)
            .Field("direction", &Slider::direction)
            .Field("fillRect", &Slider::fillRect)
            .Field("handleRect", &Slider::handleRect);
    }

protected:
    void PointerDown(Vec2 canvasPoint, const Screen& screen) override {
        PointerDrag(canvasPoint, screen);
    }
    void PointerDrag(Vec2 canvasPoint, const Screen& screen) override;

private:
    float Constrain(float v) const;
    void Set(float v, bool notify);
    void UpdateVisuals();
};

}  // namespace engine
