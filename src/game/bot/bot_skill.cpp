// The named skills of the bot.
#include "game/bot/bot_skill.h"

namespace game {

std::optional<BotSkill> FindBotSkill(std::string_view name) {
    for (const BotSkill& skill : BOT_SKILLS)
        if (skill.name == name) return skill;
    return std::nullopt;
}

}  // namespace game
