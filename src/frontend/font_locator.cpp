// fontconfig query for one family and weight.
#include "frontend/font_locator.h"

#include <fontconfig/fontconfig.h>

#include <string>

namespace frontend {

std::optional<std::filesystem::path> FindFontFile(std::string_view family, bool bold) {
    if (!FcInit()) return std::nullopt;
    // fontconfig needs a null-terminated string, which a string_view need not be.
    const std::string name(family);
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // Both substitutions have to precede the match, which expects the configuration's rules
    // applied and the unset properties filled in.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return std::nullopt;

    std::optional<std::filesystem::path> file;
    FcChar8* matchedFamily = nullptr;
    FcChar8* path = nullptr;
    int weight = 0;
    // The match is merely the closest font installed, so its family and weight are compared with
    // the request. Bold accepts demibold and heavier; regular accepts whatever is lighter than
    // demibold.
    const bool sameFamily =
        FcPatternGetString(match, FC_FAMILY, 0, &matchedFamily) == FcResultMatch &&
        FcStrCmpIgnoreCase(matchedFamily, reinterpret_cast<const FcChar8*>(name.c_str())) == 0;
    const bool rightWeight = FcPatternGetInteger(match, FC_WEIGHT, 0, &weight) == FcResultMatch &&
                             (bold ? weight >= FC_WEIGHT_DEMIBOLD : weight < FC_WEIGHT_DEMIBOLD);
    // The path string belongs to `match`, so it is copied into `file` before the pattern is
    // destroyed.
    if (sameFamily && rightWeight && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch)
        file = reinterpret_cast<const char*>(path);
    FcPatternDestroy(match);
    return file;
}

}  // namespace frontend
