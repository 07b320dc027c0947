// A message for the player that cannot wait for the game's own screens (a missing sound card at
// start-up). Without a display it goes to the standard error stream and never blocks. A box drawn
// by a copy of the process ends with the process, however the process ends.
#pragma once

namespace platform {

void ShowMessageBox(const char* caption, const char* text);

// Replaces the message box by the handler (null brings the box back): a run nobody watches
// records its messages instead of waiting for a click.
using MessageBoxHandler = void (*)(const char* caption, const char* text);
void SetMessageBoxHandler(MessageBoxHandler handler);

}  // namespace platform
