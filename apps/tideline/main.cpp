// tideline: the game, windowed or headless, and its developer tools.
#include <CLI/CLI.hpp>

#include <map>
#include <string>

#include "bot_command.h"
#include "engine/assets/asset_database.h"
#include "engine/platform/data_dir.h"
#include "engine/platform/log.h"
#include "engine/platform/url_opener.h"
#include "engine/store/memory_store.h"
#include "engine/store/prefs.h"
#include "engine/store/sqlite_store.h"
#include "engine/world.h"
#include "game/app/content_check.h"
#include "game/app/game_boot.h"
#include "game/app/race_start.h"
#include "game/services/ads_manager.h"
#include "game/services/game_services.h"
#include "headless_run.h"

#ifdef TIDELINE_HAS_FRONTEND
#include "engine/platform/platform_services.h"
#include "frontend/curl_http_fetcher.h"
#include "frontend/desktop_window.h"
#include "frontend/gst_trailer_player.h"
#include "frontend/jni_bridge.h"
#include "frontend/libnotify_notifier.h"
#endif

namespace {

// Logs each problem with its path and then the total. Returns 0 when nothing was found and 1
// otherwise, so a build step can rely on the exit code.
int RunContentCheck() {
    // Content loads as in a running game: the World brings the engine's asset kinds.
    const engine::World world;
    const auto problems = game::CheckContent();
    for (const auto& p : problems) engine::log::Error(p.path + ": " + p.message);
    if (problems.empty()) {
        engine::log::Info("Content check passed");
        return 0;
    }
    engine::log::Error(std::to_string(problems.size()) + " content problem(s)");
    return 1;
}

}  // namespace

// Binds every option to a local first, then parses, then sets up in a fixed order: log, content
// folder, preferences, services, and last the chosen mode. The bot branches off early with a setup
// of its own and returns from there. The content check, the headless run and the window share the
// rest, including the flushing at the end. The bound locals must stay alive until the parse is
// done, because the parser writes through references to them.
int main(int argc, char** argv) {
    CLI::App app{"Tideline: a tap-timing swimming race.", "tideline"};
    app.set_version_flag("--version", std::string("tideline ") + TIDELINE_VERSION);

    bool headless = false;
    std::string dataDir;
    std::string contentDir;
    HeadlessOptions run;
    app.add_flag("--headless", headless, "Run without a window or sound, with a fixed frame delta");
    app.add_option("--data-dir", dataDir, "Folder for saves and logs");
    app.add_option("--content", contentDir, "Resource folder to load content from")
        ->check(CLI::ExistingDirectory);
    // The handle is kept so that --seconds can exclude it: naming both is a parse error and ends
    // with exit code 2, which leaves RunHeadless with at most one length from the command line.
    auto* frames = app.add_option(
        "--frames", run.frames,
        "Headless: run this many frames (at most " + std::to_string(MAX_RUN_FRAMES) + ")");
    app.add_option("--seconds", run.seconds,
                   "Headless: run this many seconds of frames (at most " +
                       std::to_string(static_cast<int>(MAX_RUN_SECONDS)) + ")")
        ->excludes(frames);
    app.add_option("--seed", run.seed, "Seed of the game's random source");
    // A path that does not exist is turned down while parsing, before a log or store is opened.
    // PrepareScriptedRun still has to handle a file that exists but cannot be read or parsed.
    app.add_option("--script", run.script,
                   "Automation script to run (windowed: drawn at the headless frame delta, and "
                   "its screenshot lines write PNGs)")
        ->check(CLI::ExistingFile);
    app.add_option("--trace", run.trace, "Headless: write a JSON-lines trace here");
    app.add_option("--dump", run.dump, "Headless: write the scene tree here at the end");
    app.add_option("--now", run.now, "Local date-time the game starts at (YYYY-MM-DDTHH:MM:SS)");
    std::string feedUrl;
    bool noEvents = false;
    app.add_option("--feed-url", feedUrl,
                   "Cross-promotion feed address (http or https); none is fetched without one");
    app.add_flag("--no-events", noEvents, "Write no reports to events.jsonl in the data folder");

#ifdef TIDELINE_HAS_FRONTEND
    // The view subcommand binds its own --screenshot and --after to the same two fields as the
    // top-level options, so the window code reads one place whichever side of the word `view` they
    // were given on.
    frontend::WindowOptions window;
    app.add_option("--screenshot", window.screenshot, "Write a PNG of the window, then exit");
    app.add_option("--after", window.after, "Seconds before the screenshot is taken")
        ->check(CLI::NonNegativeNumber);
    app.add_flag("--bench-render", window.benchRender,
                 "Render a fixed heavy scene and print timings");
    auto* view = app.add_subcommand(
        "view", "Show one template, material or controller of the resource folder");
    view->add_option("path", window.view, "Content path, e.g. Prefabs/Character/Character1")
        ->required();
    view->add_option("--screenshot", window.screenshot, "Write a PNG of the view, then exit");
    view->add_option("--after", window.after, "Seconds before the screenshot is taken");
    view->add_flag("--water", window.viewExtras.onWater,
                   "Show it on pool water at the game's water line (hazards, gems, stages)");
    view->add_option(
        "--with", window.viewExtras.with,
        "Also show a template (as authored, or at PATH@x,y,z[,yaw]) or a sky material; repeatable");
    view->add_option("--camera", window.viewExtras.camera,
                     "Fixed camera instead of the orbit: x,y,z,pitch,yaw,roll[,fov]");
    view->add_option("--light", window.viewExtras.light, "The sun: #rrggbb,pitch,yaw,roll");
    view->add_option("--fog", window.viewExtras.fog, "Exponential-squared fog: #rrggbb,density");
#endif
    AdsManager::HouseAdBehaviour adverts = AdsManager::HouseAdBehaviour::NORMAL;
    // The map turns the word into its enumerator during the parse, so the code below never handles
    // the text. The option's handle is kept to tell "not given" apart from an explicit "normal".
    auto* advertsOption =
        app.add_option("--adverts", adverts,
                       "House adverts: normal, none (never load), failing (fail to show), slow")
            ->transform(CLI::CheckedTransformer(std::map<std::string, AdsManager::HouseAdBehaviour>{
                {"normal", AdsManager::HouseAdBehaviour::NORMAL},
                {"none", AdsManager::HouseAdBehaviour::NEVER_LOADS},
                {"failing", AdsManager::HouseAdBehaviour::FAILS_TO_SHOW},
                {"slow", AdsManager::HouseAdBehaviour::SLOW_TO_LOAD}}));
    int raceStage = 0;
    auto* race = app.add_subcommand(
        "race",
        "Boot as usual, then start stage STAGE as the menu's play button would (windowed, or "
        "with --headless and the headless run's options)");
    race->add_option("STAGE", raceStage, "Stage number, 1 or more")
        ->required()
        ->check(CLI::PositiveNumber);
    // Zero stands for "not given" in both numbers: the words below map to 1 and up, so `--zone
    // ocean` gives 2 and no word gives 0. Adding a word with the value 0 would break that.
    int raceZone = 0;
    int raceWeather = 0;
    race->add_option("--zone", raceZone, "Race in this zone instead of the stage's: pool, ocean, river")
        ->transform(CLI::CheckedTransformer(
            std::map<std::string, int>{{"pool", 1}, {"ocean", 2}, {"river", 3}}));
    race->add_option("--weather", raceWeather,
                     "Race in this weather instead of the stage's: sunny, evening, night, rain, fog")
        ->transform(CLI::CheckedTransformer(std::map<std::string, int>{
            {"sunny", 1}, {"evening", 2}, {"night", 3}, {"rain", 4}, {"fog", 5}}));
    // The run's own options (--headless, --frames, --script, ...) may follow the stage.
    race->fallthrough();
    // The bot has options of its own even where the names repeat: `tideline bot --seed 5` sets
    // botOptions.seed and leaves run.seed at 0. Unlike race, this subcommand does not fall through
    // to the top-level options, so --content has to stand before the word `bot`.
    BotCommandOptions botOptions;
    auto* bot = app.add_subcommand(
        "bot", "Play stages headless with the bot and report win rates, times and losses");
    bot->add_option("--stages", botOptions.stages, "Stages to play, A-B or A (default 1-90)");
    bot->add_option("--skill", botOptions.skill, "perfect, good or poor (default good)");
    bot->add_option("--runs", botOptions.runs, "Runs of each stage (default 20)");
    bot->add_option("--seed", botOptions.seed, "Seed of the runs (default 0)");
    bot->add_option("--jobs", botOptions.jobs, "Processes playing at once (default 1)");
    bot->add_option("--report", botOptions.report, "Also write the report here, as JSON");
    bot->add_option("--markdown", botOptions.markdown, "Also write the table here, as Markdown");
    // The empty group name keeps this flag out of the help text.
    bot->add_flag("--worker", botOptions.worker)->group("");  // set on the processes it starts
    auto* checkContent = app.add_subcommand(
        "check-content",
        "Load every asset of the resource folder and check the paths the game needs");

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // --help and --version end here with 0; any other fault of the command line is bad
        // input, exit code 2 like a malformed script.
        return app.exit(e) == 0 ? 0 : 2;
    }

    // Checked before the data folder is resolved, so a bad address ends the program without
    // opening the log file or the preferences.
    if (!feedUrl.empty() && !engine::IsOpenableUrl(feedUrl)) {
        engine::log::Error("--feed-url takes an http or https address");
        return 2;
    }

    // Assigned only when the option was given; otherwise the override keeps the state it had,
    // instead of being forced to NORMAL.
    if (advertsOption->count() > 0) AdsManager::behaviourOverride = adverts;
    if (*bot) {
        // The bot's processes play side by side: no shared log file, a store of their own that
        // no run of the player's game ever sees, and the services' null and recording twins.
        engine::log::Init();
        if (!contentDir.empty()) engine::Assets().SetContentDir(contentDir);
        engine::SetPrefs(std::make_unique<engine::MemoryStore>());
        // Workers are new processes and inherit none of this one's settings in memory, so the
        // folder travels as an argument. An empty string means none was given, and Spawn then
        // leaves --content out.
        botOptions.content = contentDir;
        return RunBotCommand(botOptions);
    }
    const auto data = engine::ResolveDataDir(dataDir);
    // The log is set up ahead of the store and the services, so it is ready for whatever they
    // report while opening.
    engine::log::Init(data / "tideline.log");
    if (!contentDir.empty()) engine::Assets().SetContentDir(contentDir);
    engine::SetPrefs(engine::SqliteStore::Open(data / "prefs.db"));

    if (*race) {
        // Captures the three numbers by value, because the call comes later, from inside the run,
        // once the game has booted. A zone or weather of 0 is passed on as it is and leaves the
        // stage's own in place.
        const auto start = [raceStage, raceZone, raceWeather](engine::World& world) {
            game::StartRaceAfterBoot(world, raceStage, raceZone, raceWeather);
        };
        // Both option structs get the callback, since whether the run is headless or windowed is
        // decided further down.
        run.afterBoot = start;
#ifdef TIDELINE_HAS_FRONTEND
        window.afterBoot = start;
#endif
    }

    game::GameServices& services = game::Services();
    services.feedUrl = feedUrl;
    services.eventsEnabled = !noEvents;
    // A content check plays no game, so it goes without the services tied to the data folder.
    if (!*checkContent) game::UseDataFolderServices(data);
#ifdef TIDELINE_HAS_FRONTEND
    // No request leaves the machine until a feed address is set (scene or --feed-url).
    engine::Platform().SetHttpBackend(std::make_unique<frontend::CurlHttpFetcher>());
    // The Java runtime starts only when something first uses the bridge.
    services.nativeBridge = std::make_unique<frontend::JniBridge>(data);
#endif

    int code = 0;
    // The order of the branches is the precedence: check-content wins even if --headless is given
    // too.
    if (*checkContent) {
        code = RunContentCheck();
    } else if (headless) {
        code = RunHeadless(run);
    } else {
#ifdef TIDELINE_HAS_FRONTEND
        // A windowed script goes through the same preparation as a headless one. If that fails,
        // code is 2 and the window never opens.
        if (!run.script.empty()) {
            std::vector<engine::ScriptCommand> script;
            code = PrepareScriptedRun(run, script);
            window.script = std::move(script);
            // The same cap as a headless script without a length: 108000 frames, an hour at 30
            // frames a second.
            window.scriptFrameLimit = MAX_RUN_FRAMES;
        }
        if (code == 0) {
            // Headless runs keep the recording notifier, so what would be shown is seen, not
            // shown.
            services.notifier = std::make_unique<frontend::LibnotifyNotifier>();
            // And the recording trailer player: GStreamer starts only when a window shows a
            // trailer.
            services.trailer = std::make_unique<frontend::GstTrailerPlayer>();
            code = frontend::RunDesktopWindow(window);
            // A failure of the window is kept; the game's own code is asked for only when the
            // window reported 0.
            if (code == 0) code = game::ExitCode();
        }
#else
        engine::log::Error("This build has no window. Run `tideline --headless`.");
        code = 2;
#endif
    }
    // From the choice of mode down to here nothing returns early, so preferences are flushed after
    // a failed run as well.
    engine::Prefs().Flush();
    // Written and joined here, before static destruction takes the log away.
    services.events->Flush();
    // Must follow the event flush, which still reaches the event writer through the services.
    game::ResetServicesForTests();
#ifdef TIDELINE_HAS_FRONTEND
    // Takes out the fetcher installed above, after the services have been reset and while main is
    // still running.
    engine::Platform().SetHttpBackend(nullptr);
#endif
    return code;
}
