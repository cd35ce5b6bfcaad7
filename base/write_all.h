// Writing a whole buffer to a file descriptor, safe to call from a signal handler.
#pragma once

#include <string_view>

// Writes all of bytes to fd, going on after an interrupted or partial write and, on a
// non-blocking descriptor that is full, waiting until it takes more. Uses only write and poll, so
// that a signal handler may call it. False when fd refuses the bytes; errno then says why.
bool WriteAll(int fd, std::string_view bytes);
