// The two options every Unix program answers alone: --help and --version.
#pragma once

// When the only argument is --help or --version, prints the usage or the version on standard
// output and returns true: the program then ends with status 0. Any other command line is the
// program's own.
bool AnswerInfoOption(int argc, const char* const* argv, const char* program, const char* usage);
