// The overlay during a stage: the level, the progress bars of the player and the rivals, the
// pause button, the floating praise after a jump, and the combo count and each tap's grade.
#pragma once

#include <array>
#include <cstdint>

#include "engine/anim/animator.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/scene/type_registry.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

class UIGameplay : public engine::Component {
    TL_COMPONENT(UIGameplay)
public:
    engine::Ref<engine::Animator> anim;          // taken from the overlay's object when not set
    engine::Ref<engine::Text> currentStageText;  // "Level " + stage number
    // Distances from the start line, in world units, up to the course length.
    engine::Ref<engine::Slider> progressBar;
    std::array<engine::Ref<engine::Slider>, 5> progressBarEnemy;
    engine::Ref<engine::Button> pause;
    // The combo count ("COMBO 7"), shown from a combo of 2; and the grade of the last tap
    // ("GOOD!", "FAIR", "MISS"), shown for a moment after each tap. Either may be missing.
    engine::Ref<engine::Text> comboText;
    engine::Ref<engine::Text> tapCue;

    // How a tap reads to the player, by the grade thresholds of the swim controller.
    enum class TapGrade { MISS, FAIR, GOOD };
    static TapGrade GradeOf(float grade);
    static constexpr int COMBO_SHOWN_FROM = 2;
    static constexpr float CUE_SECONDS = 0.6f;

    void Awake() override;
    void Update() override;

    // Readies the overlay for the stage on show (also after a revive).
    void EnableUIGameplay();
    void Pause();
    // One of the four praises at random, over the overlay, for 1.8 s.
    void JumpingText();

    static void Reflect(engine::TypeBuilder<UIGameplay>& t);

private:
    void UpdateProgress();
    void UpdateTapFeedback();
    void ShowCue(TapGrade grade);

    int32_t seenTaps_ = 0;  // graded taps of the swimmer already cued
    int lastCombo_ = 0;
    engine::Tween cueTween_;
};
