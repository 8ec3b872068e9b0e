#pragma once

namespace rtf {

// The outcome of reading. Truncated or unbalanced RTF is still Ok: it is read as far as it goes.
enum class Status {
  Ok,
  NotRtf,  // the input does not begin with "{\rtf" (exactly: no leading whitespace, no byte-order mark)
};

}  // namespace rtf
