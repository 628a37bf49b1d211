// The text of a generated stage: one line per object (its placement and components), children
// indented below their parent, so a stage reads and diffs object by object and stays small.
#pragma once

#include <string>

#include "envgen/json_text.h"

namespace stagegen {

// The text of the template `root` with a trailing newline; equal values give equal text.
std::string ToStageText(const envgen::Json& root);

}  // namespace stagegen
