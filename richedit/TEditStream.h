#pragma once

#include <cstddef>
#include <functional>

enum class TStreamFormat { RichText, PlainText };

// The values the control puts in TEditStream::Error.
enum TEditStreamError : int {
  esOk = 0,
  esCallbackFailed = 1,  // the callback returned false, was empty, or reported more bytes than it was offered
  esNotRtf = 2,          // rich-text input that is not RTF (see rtf::Status), though it may begin with "{\rtf"
  esStalled = 3,         // stream-out: the callback took none of the bytes offered
};

// The control asks the callback for blocks (stream-in) or hands it blocks (stream-out).
// Stream-in: fill buffer with up to size bytes and set transferred; transferred == 0 ends the stream.
// Stream-out: take size bytes from buffer and set transferred; bytes not taken are offered again.
// Returning false aborts the stream; the control then sets Error.
struct TEditStream {
  std::function<bool(char* buffer, std::size_t size, std::size_t& transferred)> Callback;
  int Error = 0;  // set by the control: esOk (0) means success
};
