#pragma once

#include <cstddef>
#include <functional>

enum class TStreamFormat { RichText, PlainText };

// The control asks the callback for blocks (stream-in) or hands it blocks (stream-out).
// Stream-in: fill buffer with up to size bytes and set transferred; transferred == 0 ends the stream.
// Stream-out: take size bytes from buffer and set transferred.
// Returning false aborts the stream; the control then sets Error.
struct TEditStream {
  std::function<bool(char* buffer, std::size_t size, std::size_t& transferred)> Callback;
  int Error = 0;  // set by the control: 0 means success
};
