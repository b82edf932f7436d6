#pragma once
// The read gate in the process under test (the library `read_gate_shim`): arms and disarms it in a
// test that links the library; `ReadGate` (ReadGate.h) is what tests use.

extern "C" {
// Holds reads of `file` that reach `offset` until the test at `socketPath` grants them; the calling
// thread itself is never held.
void read_gate_arm(const char* file, long long offset, const char* socketPath);
void read_gate_disarm();
}
