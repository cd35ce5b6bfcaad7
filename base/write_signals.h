// What every program here does before it writes anything: make failed writes errors rather than
// deaths, and end as a Unix filter ends when the reader of its output has gone.
#pragma once

// A write past the file-size limit or into a pipe whose reader is gone then fails with EFBIG or
// EPIPE, which the program reports, instead of killing it with its work unsaid or unsaved.
void IgnoreWriteSignals();
// Ends the program at once, saying nothing, killed by SIGPIPE at its default action: what a
// filter does when the reader of its output has gone (mazerun | head), so that the shell sees
// the usual status. For output that failed with EPIPE.
[[noreturn]] void EndByBrokenPipe();
