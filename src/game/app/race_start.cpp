// The developer start of a stage: progress set as a player arriving there has it, the
// session's start between runs, then the play button's start of a run.
#include "game/app/race_start.h"

#include <algorithm>

#include "engine/scene/game_object.h"
#include "engine/world.h"
#include "game/player/move_tap.h"
#include "game/player/race_format.h"
#include "game/screens/ui_manager.h"
#include "game/session/game_manager.h"
#include "game/session/stage_manager.h"
#include "game/world/enemy_movement.h"
#include "game/world/resource_manager.h"

namespace game {

TL_REGISTER_COMPONENT(RaceStart)

void RaceStart::Reflect(engine::TypeBuilder<RaceStart>& t) {
    t.Field("stageOnBoot", &RaceStart::stageOnBoot)
        .Field("zone", &RaceStart::zone)
        .Field("weather", &RaceStart::weather)
        .Field("stage", &RaceStart::stage)
        .Field("started", &RaceStart::started);
}

namespace {
// The play button's delay before the overlay's state is entered.
constexpr float INGAME_ENTRY_DELAY = 0.35f;
constexpr int STAGES_PER_ZONE = 5;
constexpr int ZONES_IN_PROGRESSION = 2;  // POOL and OCEAN; progression never reaches RIVER
constexpr int WEATHERS_IN_CYCLE = 3;
}  // namespace

Enums::ZONE ZoneOfStage(int stage) {
    const int section = (std::max(stage, 1) - 1) / STAGES_PER_ZONE;
    return static_cast<Enums::ZONE>(section % ZONES_IN_PROGRESSION + 1);
}

int WeatherOfStage(int stage) { return (std::max(stage, 1) - 1) % WEATHERS_IN_CYCLE + 1; }

int ThemeOfStage(int stage) { return (std::max(stage, 1) - 1) / STAGES_PER_ZONE + 1; }

bool RaceStart::BootDone() {
    const UIManager* ui = UIManager::Instance();
    return ui && ui->canPressed && GameManager::Instance() && StageManager::Instance();
}

void RaceStart::Begin(int stageNumber) {
    stage = stageNumber;
    started = false;
    StartRoutine(Run(stageNumber));
}

void RaceStart::Update() {
    if (stageOnBoot <= 0 || !BootDone()) return;
    const int onBoot = stageOnBoot;
    stageOnBoot = 0;
    Begin(onBoot);
}

engine::Routine RaceStart::Run(int stageNumber) {
    GameManager* session = GameManager::Instance();
    StageManager* stages = StageManager::Instance();
    UIManager* ui = UIManager::Instance();
    if (!session || !stages || !ui) co_return;

    // As the screen transition does between runs, with the progress put at the stage first.
    session->ResetGame();
    stages->CurrentStage(stageNumber);
    const Enums::ZONE inZone = zone != 0 ? static_cast<Enums::ZONE>(zone) : ZoneOfStage(stageNumber);
    session->zone = static_cast<int>(inZone);
    session->CurrentZone(inZone);
    session->weather = weather != 0 ? weather : WeatherOfStage(stageNumber);
    if (session->saveData) {
        session->saveData->Weather(session->weather);
        // The zone level the win screen shows: one more for every five-stage section behind.
        session->saveData->Theme(ThemeOfStage(stageNumber));
    }
    co_await session->StartRoutine(session->StartGame());

    // The play button's start of a run. The button's own feedback (vibration, menu animation,
    // click) and the analytics events belong to the menu and the services.
    session->isGameStarted = true;
    ui->currState = Enums::UISTATE::INGAME;
    ui->UIState(Enums::UISTATE::INGAME, INGAME_ENTRY_DELAY);
    if (const ResourceManager* world = ResourceManager::Instance(); world && world->playerMove[0])
        world->playerMove[0]->PlayerStart();
    StartRivals(stageNumber);
    started = true;
}

void RaceStart::StartRivals(int stageNumber) {
    const ResourceManager* world = ResourceManager::Instance();
    if (!world) return;
    const auto active = [](const engine::Ref<engine::GameObject>& rival) {
        return rival && rival->ActiveSelf();
    };
    if (race_format::IsSixSwimmerStage(stageNumber)) {
        for (size_t i = 0; i < world->enemyMove.size(); ++i)
            if (active(world->enemy[i]) && world->enemyMove[i]) world->enemyMove[i]->StartMove();
    } else if (race_format::IsDuelStage(stageNumber) && active(world->_enemy) &&
               world->_enemyMove) {
        world->_enemyMove->StartMove();
    }
}

RaceStart* StartRaceAfterBoot(engine::World& world, int stage, int zone, int weather) {
    engine::GameObject* holder = world.scene.CreateObject("RaceStart");
    RaceStart* start = holder->AddComponent<RaceStart>();
    start->stageOnBoot = stage;
    start->zone = zone;
    start->weather = weather;
    return start;
}

}  // namespace game
