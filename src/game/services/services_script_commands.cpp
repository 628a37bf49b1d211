// The services' script commands, added to the engine's automation language:
//
//   login-social   signs the local player in to the achievements service and reports the
//                  game's achievement, as a control bound to SDKController.LoginSocial would
//                  (nothing in the game itself calls it); a signed-in player is left as is
#include <string>
#include <vector>

#include "engine/automation/automation_driver.h"
#include "engine/automation/script_extensions.h"
#include "game/services/sdk_controller.h"

namespace game {
namespace {

std::optional<std::string> ParseLoginSocial(const std::vector<std::string>& words,
                                            nlohmann::json&) {
    if (!words.empty()) return "login-social takes nothing after it";
    return std::nullopt;
}

// The service's answers are only logged, as the controller does; the command fails only when
// there is no controller to ask.
bool RunLoginSocial(engine::AutomationDriver&, const nlohmann::json&) {
    SDKController* services = SDKController::Instance();
    if (!services) return false;
    services->LoginSocial();
    return true;
}

[[maybe_unused]] const bool LOGIN_SOCIAL_REGISTERED = engine::RegisterScriptCommand(
    "login-social", {.parse = ParseLoginSocial, .run = RunLoginSocial});

}  // namespace
}  // namespace game
