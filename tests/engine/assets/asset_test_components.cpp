// Registration of the asset tests' component types, so templates can name them.
#include "asset_test_components.h"

namespace asset_test {
std::vector<std::string>* journal = nullptr;

namespace {
// By hand: TL_REGISTER_COMPONENT's variable name does not take the line number, so the macro
// can be used once per file only.
[[maybe_unused]] const engine::TypeInfo& moverType = AssetTestMover::StaticType();
[[maybe_unused]] const engine::TypeInfo& linkType = AssetTestLink::StaticType();
}  // namespace
}  // namespace asset_test
