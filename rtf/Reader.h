#pragma once

#include <memory>
#include <string_view>

#include "rtf/Sink.h"
#include "rtf/Status.h"

namespace rtf {

// Reads RTF fed in blocks and reports the document to a Sink as it goes.
//
// Blocks may be of any size and may end anywhere (inside a control word, a \'xx escape or \bin data); the
// calls to the sink do not depend on where the blocks end, except that text may be split differently.
// Cost is linear in the input; hostile input (deep nesting, huge parameters or \bin lengths) is bounded.
class Reader {
 public:
  explicit Reader(Sink& sink);
  ~Reader();
  Reader(const Reader&) = delete;
  Reader& operator=(const Reader&) = delete;

  // NotRtf as soon as the input is known not to begin with "{\rtf"; the sink then gets no calls, and
  // every later feed and finish returns NotRtf too.
  Status feed(std::string_view block);
  // Ends the input: flushes pending text and ends a paragraph left open. NotRtf for input shorter than
  // "{\rtf" too; Broken (see Status) after the sink has had what the input held. Call once; feed must not
  // follow.
  Status finish();

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

// Reads a whole RTF text at once.
Status read(std::string_view rtf, Sink& sink);

}  // namespace rtf
