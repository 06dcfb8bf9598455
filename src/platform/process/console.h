#pragma once
// The game's lines on the terminal it was started from, and the standard streams they go to.
#include <string>

namespace platform {

// Makes sure descriptors 0, 1 and 2 are open (on /dev/null where they were closed), so that no file
// or connection the program opens later takes their place, and makes a write to a stream whose
// reader has gone fail instead of ending the program.
void prepareStandardStreams();

// Writes "quorrin: <message>" as one line on the standard error; a failed write is let go.
void printLine(const std::string& message);

}  // namespace platform
