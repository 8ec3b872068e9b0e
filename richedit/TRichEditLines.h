#pragma once

#include <functional>
#include <string>

#include "richedit/TEditStream.h"

class TBusyProgress;
class TFileReader;
class TRichEdit;

// The document file operations of a rich-text control: its whole content read from a file or written to one,
// through the control's streams.
class TRichEditLines {
 public:
  using StreamInFunction = std::function<void(TStreamFormat, TEditStream&)>;
  using StreamOutFunction = std::function<void(TEditStream&)>;

  explicit TRichEditLines(TRichEdit& edit);
  // Over any pair of streams with the control's contract; tests use it to see what reaches a control.
  TRichEditLines(StreamInFunction streamIn, StreamOutFunction streamOut);

  // Offers the file's bytes unchanged as rich text; when the control refuses them, reads the file again from
  // its first byte as plain text with every line break made one CR LF pair. Raises EFOpenError when the file
  // cannot be opened (the content is untouched) and EOutOfResources ("Failed to Load Stream") when both
  // readings fail. RTF needs no line-break mending, and inside \binN data it would corrupt the bytes. A file that
  // TFileReader refuses (a device, a pipe, a file too large to hold) never reaches the control; running out of
  // memory while reading raises EFOpenError (SFOpenNoMemory) with the content as it was. While it reads, the
  // window repaints and shows progress (TBusyProgress); Esc ends the reading with EAbort, which shows nothing,
  // and the content as it was.
  void LoadFromFile(const std::string& path);
  // Writes the control's RTF, byte for byte, in place of the file (see TAtomicFileWriter). Raises
  // EFCreateError when the file cannot be written or no file for the new bytes can be made, and
  // EOutOfResources ("Failed to Save Stream") when the control or the system reports a failure while writing;
  // the old file is then as it was. The window repaints and shows progress meanwhile.
  void SaveToFile(const std::string& path);

 private:
  void Load(TFileReader& file, TBusyProgress& busy);

  StreamInFunction streamIn_;
  StreamOutFunction streamOut_;
};
