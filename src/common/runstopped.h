#pragma once

// Thrown by long reads and decoders when the user asked the run to stop, so
// that the file in hand is abandoned rather than judged on part of its text.
// Deliberately not a std::exception: handlers of file errors must not take it.
struct RunStopped
{
};
