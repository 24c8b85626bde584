#pragma once

namespace app {

class Console;

// Adds the console's service commands: `ads ready|notready|fail|reward|close`,
// `events`, `sounds` and `haptics`. They read the local backends of the current
// run; lines the previous run left unread are printed first after a restart.
void RegisterServiceCommands(Console& console);

}  // namespace app
