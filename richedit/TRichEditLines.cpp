#include "richedit/TRichEditLines.h"

#include <new>

#include "components/ComponentStrings.h"
#include "components/Exception.h"
#include "components/TAtomicFileWriter.h"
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
  try {
    Load(file);
  } catch (const std::bad_alloc&) {
    // The control builds its new content beside the old one, which an allocation failure leaves in place.
    throw EFOpenError(Format(ComponentStrings::SFOpenNoMemory, {path}));
  }
}

void TRichEditLines::Load(TFileReader& file) {
  TEditStream rich;
  rich.Callback = [&file](char* buffer, std::size_t size, std::size_t& read) { return file.Read(buffer, size, read); };
  streamIn_(TStreamFormat::RichText, rich);
  if (rich.Error == 0) return;

  LineBreakReader text([&file](char* buffer, std::size_t size, std::size_t& read) {
    return file.Read(buffer, size, read);
  });
  TEditStream plain;
  plain.Callback = [&text](char* buffer, std::size_t size, std::size_t& read) { return text.Read(buffer, size, read); };
  if (!file.Rewind()) throw EOutOfResources(ComponentStrings::SLoadStreamError);
  streamIn_(TStreamFormat::PlainText, plain);
  if (plain.Error != 0) throw EOutOfResources(ComponentStrings::SLoadStreamError);
}

void TRichEditLines::SaveToFile(const std::string& path) {
  TAtomicFileWriter file(path);
  TEditStream rtf;
  rtf.Callback = [&file](char* buffer, std::size_t size, std::size_t& written) {
    written = file.Write(buffer, size) ? size : 0;
    return written == size;
  };
  streamOut_(rtf);
  if (rtf.Error != 0 || !file.Commit()) throw EOutOfResources(ComponentStrings::SSaveStreamError);
}
