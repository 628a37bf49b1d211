// The game's build identity.
namespace game {
const char* GameName() { return "Tideline"; }
}  // namespace game
