// Start-up, the event loop and the end of a run.
#pragma once

#include "app/program.h"

namespace cadencor {

// Runs the program from start-up to its end sequence; gives the exit status, always 0.
int RunProgram(Program& program);

// One pass of the event loop on an event already fetched; false when the apply path was chosen.
bool DispatchEvent(Program& program, const Event& event);

}  // namespace cadencor
