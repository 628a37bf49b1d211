// The quit flag.
#include "engine/platform/quit.h"

namespace engine {

void QuitRequest::Request() { requested_ = true; }
bool QuitRequest::IsRequested() const { return requested_; }
void QuitRequest::Reset() { requested_ = false; }

}  // namespace engine
