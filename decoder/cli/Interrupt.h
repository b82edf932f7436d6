#pragma once
// Ctrl+C for the command line: the first one is noted for the run to act on, not obeyed at once;
// a second one ends the program.

// Catches the interrupt signal from now on. A blocking read of the terminal is interrupted too.
void CatchInterrupts();
bool Interrupted();
