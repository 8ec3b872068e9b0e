#pragma once

#include <string>

#include "components/TControl.h"
#include "components/TCustomEdit.h"
#include "richedit/TEditStream.h"
#include "richedit/TRichEditLines.h"

class QTextDocument;
class RichEditWidget;

// The rich-text editing control: text with character and paragraph formatting, typed, pasted or streamed in
// as RTF or plain text, and streamed out as RTF.
class TRichEdit : public TControl, public TCustomEdit {
 public:
  explicit TRichEdit(TComponent* owner);
  std::string ClassName() const override { return "TRichEdit"; }

  // Replaces the whole text by the empty string.
  void Clear();
  // The whole text without formatting, paragraphs separated by "\n".
  std::string Text() const;
  const QTextDocument& Document() const;
  void SetFocus();
  bool Focused() const;

  int SelLength() const override;
  void CutToClipboard() override;
  void CopyToClipboard() override;
  void PasteFromClipboard() override;

  // Replaces the whole content with what the callback supplies; on failure sets stream.Error and keeps the
  // content as it was.
  void StreamIn(TStreamFormat format, TEditStream& stream);
  // Hands the whole content to the callback as one RTF text, block by block; a failure sets stream.Error.
  void StreamOut(TEditStream& stream) const;
  // The document file operations over this control's streams.
  TRichEditLines Lines() { return TRichEditLines(*this); }

  void ReadProperty(const std::string& name, const TLayoutValue& value, TLayoutReader& reader) override;

 protected:
  QWidget* MouseWidget() const override;

 private:
  RichEditWidget& Editor() const;
  void SetHideSelection(bool hide);
};

// Makes TRichEdit known to layouts by name.
void RegisterRichEditComponents();
