// tideline: the game, windowed or headless, and its developer tools.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <optional>
#include <string>

#include "engine/platform/data_dir.h"
#include "engine/platform/log.h"

#ifdef TIDELINE_HAS_FRONTEND
#include "frontend/desktop_window.h"
#endif

int main(int argc, char** argv) {
    CLI::App app{"Tideline: a tap-timing swimming race.", "tideline"};
    app.set_version_flag("--version", std::string("tideline ") + TIDELINE_VERSION);

    bool headless = false;
    std::string dataDir;
    app.add_flag("--headless", headless, "Run without a window or sound, with a fixed frame delta");
    app.add_option("--data-dir", dataDir, "Folder for saves and logs");

    CLI11_PARSE(app, argc, argv);

    const auto data = engine::ResolveDataDir(dataDir);
    engine::log::Init(data / "tideline.log");

    if (headless) {
        engine::log::Info("Headless run: nothing to simulate yet.");
        return 0;
    }
#ifdef TIDELINE_HAS_FRONTEND
    return frontend::RunDesktopWindow({});
#else
    engine::log::Error("This build has no window. Run `tideline --headless`.");
    return 2;
#endif
}
