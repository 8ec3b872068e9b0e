#pragma once

#include "richedit/TEditStream.h"

class QTextDocument;
class QTextEdit;

// The rich-text control's streams over the Qt text document.
class RichEditStream {
 public:
  // Replaces the whole content of `edit` on success; on failure (input that is not RTF, a callback error)
  // sets stream.Error and leaves the content as it was.
  static void StreamIn(QTextEdit& edit, TStreamFormat format, TEditStream& stream);
  // One complete RTF text of the whole content, block by block; a failure sets stream.Error.
  static void StreamOut(const QTextDocument& document, TEditStream& stream);
};
