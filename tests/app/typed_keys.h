// Keys typed on the X server the test runs on, as a keyboard types them: the window system's
// input, which reaches the program through the toolkit's queue of system events.
#pragma once

namespace cadencor::testing {

// Presses and releases the key of that X keysym name ("BackSpace", "Up") through XTEST, and waits
// until the server has taken both.
void TypeOnTheDisplay(const char* keysym);

}  // namespace cadencor::testing
