#pragma once
// The read gate in the process under test (the library `read_gate_shim`): arms and disarms it in a
// test that links the library; `ReadGate` (ReadGate.h) is what tests use.

extern "C" {
// Holds the reads that reach a file's offset until the test at `socketPath` grants them; `holds` has
// a line "OFFSET PATH" for each file. The calling thread itself is never held.
void read_gate_arm(const char* holds, const char* socketPath); // NOLINT(readability-identifier-naming): a C interface
void read_gate_disarm(); // NOLINT(readability-identifier-naming): a C interface
}
