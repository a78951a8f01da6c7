#pragma once

// What the processor offers beyond the instructions the program is built for,
// asked once. Always false on other processors than x86-64.
bool CpuHasAvx2();
// Carry-less multiplication with SSE 4.1.
bool CpuHasCarrylessMultiply();
