// Gives the pages of freed heap memory back to the system. The C library keeps what a process
// frees for its next allocations, so a large release (the shader compiler's state, the boot's
// scratch) would otherwise still count as resident.
#pragma once

namespace frontend {

// Does nothing where the C library has no such call.
void ReturnFreedHeap();

}  // namespace frontend
