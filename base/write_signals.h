// What every program here does before it writes anything: make failed writes errors rather than
// deaths.
#pragma once

// A write past the file-size limit or into a pipe whose reader is gone then fails with EFBIG or
// EPIPE, which the program reports, instead of killing it with its work unsaid or unsaved.
void IgnoreWriteSignals();
