#pragma once

#include <memory>

#include "richedit/TEditStream.h"

class QTextDocument;
class QTextEdit;

// The rich-text control's streams over the Qt text document.
class RichEditStream {
 public:
  // Replaces the whole content of `edit` on success; on failure (input that is not RTF, a callback error)
  // sets stream.Error and leaves the content as it was. The new content is built in a new document, with
  // undo off, which then becomes the editor's document: `edit.document()` changes.
  static void StreamIn(QTextEdit& edit, TStreamFormat format, TEditStream& stream);
  // One complete RTF text of the whole content, block by block; a failure sets stream.Error.
  static void StreamOut(const QTextDocument& document, TEditStream& stream);

  // Makes `document` the editor's, deleting the replaced one when it was ours.
  static void ReplaceDocument(QTextEdit& edit, std::unique_ptr<QTextDocument> document);

  // The size of the blocks asked for and handed out.
  static constexpr std::size_t kBlockSize = 64 * 1024;

 private:
  static bool readRtf(QTextDocument& document, TEditStream& stream);
  static bool readPlain(QTextDocument& document, TEditStream& stream);
  static std::unique_ptr<QTextDocument> newDocumentLike(const QTextDocument& model);

};
