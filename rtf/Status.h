#pragma once

namespace rtf {

// The outcome of reading. Truncated or unbalanced RTF is still Ok: it is read as far as it goes.
enum class Status {
  Ok,
  NotRtf,  // the input does not begin with "{\rtf" (exactly: no leading whitespace, no byte-order mark)
  // It begins like RTF but breaks off in a way that no cut of an RTF file explains: inside the data of a \binN
  // whose length runs past the end, or with groups open when not one group has closed or nothing of a document
  // has come. Such input is text that merely starts like RTF (a note about RTF, a log), best shown as it is.
  Broken,
};

}  // namespace rtf
