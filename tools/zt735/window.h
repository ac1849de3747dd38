// The desktop display for the commands that show windows to a person
// (`zt735 sheet --window`): loaded only then, so every other command works
// on a machine without a display.
#pragma once
#include <string>

namespace zt {

// Loads the display library beside the program and connects to the desktop;
// false with the reason when there is no desktop (or no library).
bool OpenWindowDisplay(std::string& error);
// Closes the desktop windows; the window system is headless again.
void CloseWindowDisplay();

}  // namespace zt
