#include "richedit/TRichEditLines.h"

#include <new>

#include "components/ComponentStrings.h"
#include "components/Exception.h"
#include "components/TAtomicFileWriter.h"
#include "components/TBusyProgress.h"
#include "components/Format.h"
#include "components/TFileReader.h"
#include "richedit/LineBreakReader.h"
#include "richedit/TRichEdit.h"

TRichEditLines::TRichEditLines(TRichEdit& edit)
    : streamIn_([&edit](TStreamFormat format, TEditStream& stream) { edit.StreamIn(format, stream); }),
      streamOut_([&edit](TEditStream& stream) { edit.StreamOut(stream); }) {}

TRichEditLines::TRichEditLines(StreamInFunction streamIn, StreamOutFunction streamOut)
    : streamIn_(std::move(streamIn)), streamOut_(std::move(streamOut)) {}

void TRichEditLines::LoadFromFile(const std::string& path) {
  TFileReader file(path);
  TBusyProgress busy(path);
  try {
    Load(file, busy);
  } catch (const std::bad_alloc&) {
    // The control builds its new content beside the old one, which an allocation failure leaves in place.
    throw EFOpenError(Format(ComponentStrings::SFOpenNoMemory, {path}));
  }
}

void TRichEditLines::Load(TFileReader& file, TBusyProgress& busy) {
  // Every block read lets the window live; Esc makes the next block a failure, which leaves the content as it was.
  const auto read = [&file, &busy](char* buffer, std::size_t size, std::size_t& got) {
    return file.Read(buffer, size, got) && busy.Step(file.Position(), file.Size());
  };
  TEditStream rich;
  rich.Callback = read;
  streamIn_(TStreamFormat::RichText, rich);
  if (busy.Cancelled()) throw EAbort(ComponentStrings::SOperationAborted);
  if (rich.Error == 0) return;

  LineBreakReader text(read);
  TEditStream plain;
  plain.Callback = [&text](char* buffer, std::size_t size, std::size_t& got) { return text.Read(buffer, size, got); };
  if (!file.Rewind()) throw EOutOfResources(ComponentStrings::SLoadStreamError);
  streamIn_(TStreamFormat::PlainText, plain);
  if (busy.Cancelled()) throw EAbort(ComponentStrings::SOperationAborted);
  if (plain.Error != 0) throw EOutOfResources(ComponentStrings::SLoadStreamError);
}

void TRichEditLines::SaveToFile(const std::string& path) {
  TAtomicFileWriter file(path);
  // A save is not cancelled: the old file stays until the new one is whole, but the window lives meanwhile.
  TBusyProgress busy(path);
  std::uint64_t total = 0;
  TEditStream rtf;
  rtf.Callback = [&file, &busy, &total](char* buffer, std::size_t size, std::size_t& written) {
    busy.Step(total += size, 0);
    written = file.Write(buffer, size) ? size : 0;
    return written == size;
  };
  streamOut_(rtf);
  if (rtf.Error != 0 || !file.Commit()) throw EOutOfResources(ComponentStrings::SSaveStreamError);
}
