// What every program here does before anything else: answer the two options every Unix program
// answers alone, and make failed writes errors rather than deaths.
#pragma once

// When the only argument is --help or --version, prints the usage or the version on standard
// output and returns true: the program then ends with status 0. Any other command line is the
// program's own.
bool AnswerInfoOption(int argc, const char* const* argv, const char* program, const char* usage);

// A write past the file-size limit or into a pipe whose reader is gone then fails with EFBIG or
// EPIPE, which the program reports, instead of killing it with its work unsaid or unsaved.
void IgnoreWriteSignals();
