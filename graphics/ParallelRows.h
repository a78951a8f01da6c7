#pragma once
#include <functional>

// Runs work over the rows 0 to rows - 1, each row exactly once, handed out in
// bands. A job of fewer than kThreadedPixels pixels runs on the calling thread;
// a larger one also on the current row workers (SRowWorkers). Work that computes
// each row on its own therefore gives the same result whatever the thread count.
// threads: the most threads to use, the caller's included; 0 is every worker.
void ParallelRows(int rows, int columns, int threads,
                  const std::function<void(int first, int end)>& work);

// Jobs below this many pixels are not worth a thread.
constexpr int kThreadedPixels = 1 << 16;
