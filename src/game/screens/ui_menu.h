// The main menu: the level on show, play, the skin shop and daily buttons, and the sound and
// vibration switches, whose stored setting it applies when it first opens.
#pragma once

#include <array>
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/scene/type_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"

class UIMenu : public engine::Component {
    TL_COMPONENT(UIMenu)
public:
    // Taken from the menu's own object when not set; states "StartGameMenu", "CloseMainMenu".
    engine::Ref<engine::Animator> anim;
    engine::Ref<engine::Button> play;
    engine::Ref<engine::Button> skinSelect;
    engine::Ref<engine::Button> daily;
    // Their target images are tinted white while on, grey while off.
    engine::Ref<engine::Toggle> soundToggle;
    engine::Ref<engine::Toggle> vibrateToggle;
    engine::Ref<engine::Text> stageText;  // "Level " + stage number
    engine::Ref<engine::Image> soundImg;
    engine::Ref<engine::Image> vibrateImg;
    // Sprite paths: [0] on, [1] off.
    std::array<std::string, 2> sound;
    std::array<std::string, 2> vibrate;
    static constexpr const char* OPEN_STATE = "OpenMainMenu";
    // How far the main camera moves when the skin shop opens.
    engine::Vec3 camOffset{0.0f};
    engine::Ref<engine::GameObject> dailyReady;  // badge while the daily gift can be claimed

    // Stored under "Sound" and "Vibrate": 1 on, 0 off.
    static constexpr const char* SOUND_KEY = "Sound";
    static constexpr const char* VIBRATE_KEY = "Vibrate";
    // Where the camera turns to look at the skin shop's swimmer.
    static constexpr engine::Vec3 SKIN_CAMERA_EULER{38.58f, -225.78f, 0.0f};
    static constexpr float SKIN_CAMERA_SECONDS = 0.7f;

    // The menu is created inactive, so this runs at the first MENU entry: wires the buttons and
    // switches, then applies the stored settings.
    void Awake() override;
    // Each time the menu shows, its opening animation plays again (a closing state left it
    // faded out).
    void OnEnable() override;

    // The level text and the daily badge.
    void EnableUIMenu();
    void StartGame();
    void Daily();
    void SkinSelection();
    void Sound(bool active);
    void Vibrate(bool active);

    static void Reflect(engine::TypeBuilder<UIMenu>& t);

private:
    // Switching a toggle that really changes runs its handler, and so applies the setting;
    // one already in the stored state runs nothing.
    static void ApplyStored(engine::Toggle* toggle, const char* key);
    // The stage's rivals that are on show set off: the five of a six-swimmer race, or the duel
    // rival.
    static void StartRivals();
    static void Tint(engine::Toggle* toggle, bool on);
};
