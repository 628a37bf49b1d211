// The indicator's endless rise and fall, its placement at the water line and its grade.
#include "game/player/target.h"

#include "engine/platform/log.h"
#include "engine/scene/game_object.h"
#include "engine/tween/tweens.h"
#include "game/screens/ui_manager.h"

// Keeps a loop of tweened legs running on the mask: TweenGo raises it, TweenBack lowers it and
// ResetCheck starts the next rise, until the running tween is killed. Enable starts the loop from
// the bottom and shows the indicator; Disable ends it and hides it. LocalPosInPercent turns the
// mask's height at any moment into the fraction that grades a tap. A leg lasts currDuration
// seconds, which the stroke code shortens as the combo climbs.
TL_REGISTER_COMPONENT(Target)

void Target::Reflect(engine::TypeBuilder<Target>& t) {
    t.Field("initDuration", &Target::initDuration)
        .Field("currDuration", &Target::currDuration)
        .Field("masking", &Target::masking)
        .Field("onStart", &Target::onStart)
        .Field("holdPos", &Target::holdPos)
        .Field("onChange", &Target::onChange);
}

void Target::Awake() {
    sprite = gameObject->GetComponent<engine::SpriteRenderer>();
    if (!masking)
        engine::log::Warning("Target on \"" + gameObject->Name() +
                             "\" has no masking object: the indicator stays still and grades 0");
}

void Target::Init() {
    ResetDest();
    Disable();
}

void Target::SetMaskHeight(float y) {
    if (masking) masking->transform.SetLocalPosition(engine::Vec3(0.0f, y, 0.0f));
}

void Target::ResetDest() {
    SetMaskHeight(MASK_BOTTOM);
    currDuration = initDuration;
}

void Target::Enable() {
    engine::Transform& self = *transform;
    // AHEAD is subtracted from the current x below, so the local offset is zeroed first; otherwise
    // repeated starts would creep further along -x.
    if (self.LocalPosition() != engine::Vec3(0.0f)) self.SetLocalPosition(engine::Vec3(0.0f));
    const engine::Vec3 at = self.Position();
    self.SetPosition(engine::Vec3(at.x - AHEAD, WATER_LINE, at.z));
    SetMaskHeight(MASK_BOTTOM);
    onStart = true;
    TweenGo();
    gameObject->SetActive(true);
}

void Target::Disable() {
    tween.Kill();
    gameObject->SetActive(false);
    if (transform->LocalPosition() != engine::Vec3(0.0f))
        transform->SetLocalPosition(engine::Vec3(0.0f));
}

void Target::KillAction() { tween.Kill(); }

float Target::LocalPosInPercent() const {
    if (!masking) return 0.0f;
    // With the mask at -1.5 this gives (-1.5 + 3) / (0 + 3) = 0.5.
    return (masking->transform.LocalPosition().y - MASK_BOTTOM) / (MASK_TOP - MASK_BOTTOM);
}

void Target::Move() {
    onStart = true;
    TweenGo();
}

void Target::Stop() { tween.Kill(); }

void Target::UpdateParticleSystem() {}

void Target::PinToWaterLine() {
    // x and z are read anew on each update, so the indicator still follows its parent and only its
    // height is held.
    const engine::Vec3 at = transform->Position();
    transform->SetPosition(engine::Vec3(at.x, WATER_LINE, at.z));
}

// The legs call back through a handle: a leg outliving this component ends with it.
void Target::TweenGo() {
    if (!masking) return;
    const engine::Ref<Target> self = this;
    // The rise speeds up towards the top and the fall mirrors it, so the mask lingers low and
    // passes the high grades quickly: halfway through a rise it has covered 0.25 of the travel and
    // stands at -2.25.
    tween = engine::tween::LocalMoveY(masking.Get(), MASK_TOP, currDuration)
                .SetEase(engine::Ease::IN_QUAD)
                .OnUpdate([self] {
                    if (self) self->PinToWaterLine();
                })
                .OnComplete([self] {
                    if (self) self->TweenBack();
                });
}

void Target::TweenBack() {
    // The first-run hint freezes game time with the mask at the top.
    if (UIManager* ui = UIManager::Instance(); ui && ui->firstTutor) ui->FirstTutorial(true);
    if (!masking) return;
    const engine::Ref<Target> self = this;
    tween = engine::tween::LocalMoveY(masking.Get(), MASK_BOTTOM, currDuration)
                .SetEase(engine::Ease::OUT_QUAD)
                .OnUpdate([self] {
                    if (self) self->PinToWaterLine();
                })
                .OnComplete([self] {
                    if (self) self->ResetCheck();
                });
}

void Target::ResetCheck() {
    // The first full cycle after a start also undoes the leg shortening made meanwhile.
    if (onStart) {
        onStart = false;
        // The fall has just ended at the bottom, so in effect only currDuration changes here, and
        // the TweenGo below already uses it.
        ResetDest();
    }
    TweenGo();
}

void Target::ColorTarget(float pos) {
    // Exactly 0.4 leaves the flag as it was.
    if (pos > 0.4f) onChange = true;
    if (pos < 0.4f) onChange = false;
}

void Target::ColorChangeSet(const engine::Color&) {}
