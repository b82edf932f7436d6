#pragma once
// Long work on the GUI thread calls this often; it lets Qt process pending events when some time
// has passed since it last did, so the window keeps painting and taking commands.

void ProcessEventsNowAndThen();
