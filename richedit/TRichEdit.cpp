/*
 * Puts a Qt rich-text widget behind the component interface: the constructor creates the widget,
 * and the methods reach it again through Editor(). Most calls pass straight on to the widget or to
 * RichEditStream, while clearing, cutting and reading properties add steps of their own. Content,
 * selection and colours live in the widget and its document, so no copy here has to be kept in
 * step.
 */
#include "richedit/TRichEdit.h"

#include <QScrollBar>
#include <QTextDocument>

#include "components/ComponentStrings.h"
#include "components/Exception.h"
#include "components/Format.h"
#include "components/TComponentRegistry.h"
#include "components/TLayoutReader.h"
#include "richedit/KeptRtf.h"
#include "richedit/OnDemandLayout.h"
#include "richedit/RichEditStream.h"
#include "richedit/RichEditWidget.h"
#include "richedit/RichTextFormat.h"

TRichEdit::TRichEdit(TComponent* owner) : TControl(owner, new RichEditWidget()) {
  Editor().setAcceptRichText(true);
  OnDemandLayout::install(*Editor().document(), &Editor());
  // Tab and Shift+Tab move the focus instead of typing a tab character.
  Editor().setTabChangesFocus(true);
  SetTabStop(true);
}

// The cast is unchecked and holds only because the constructor hands TControl a RichEditWidget.
RichEditWidget& TRichEdit::Editor() const { return *static_cast<RichEditWidget*>(Widget()); }

// Qt delivers a scroll area's mouse events to its viewport, not to the outer widget.
QWidget* TRichEdit::MouseWidget() const { return Editor().viewport(); }

void TRichEdit::Clear() {
  Editor().clear();
  // Clearing the text keeps the same document object, so what is held for it besides the text is
  // cleared separately.
  RichTextFormat::clearDefaultFont(*Editor().document());
  KeptRtf::clear(*Editor().document());
}

std::string TRichEdit::Text() const { return Editor().toPlainText().toStdString(); }

const QTextDocument& TRichEdit::Document() const { return *Editor().document(); }

void TRichEdit::SetFocus() { Editor().setFocus(Qt::OtherFocusReason); }

bool TRichEdit::Focused() const { return Editor().hasFocus(); }

// Start never exceeds end, whichever way the selection was made: anchor 9 and caret 4 give 9 - 4 =
// 5, and no selection gives 0.
int TRichEdit::SelLength() const {
  const QTextCursor cursor = Editor().textCursor();
  return cursor.selectionEnd() - cursor.selectionStart();
}

void TRichEdit::CutToClipboard() {
  // Taken before the cut, which removes the selection these lists are found by.
  const DocumentLists::Near before = Editor().listsAtSelection();
  Editor().cut();
  Editor().joinListsAsRead(before);
  // The caret stays where the selection began, which may lie far above what the view showed.
  Editor().ensureCursorVisible();
}

void TRichEdit::CopyToClipboard() { Editor().copy(); }

void TRichEdit::PasteFromClipboard() { Editor().paste(); }

void TRichEdit::StreamIn(TStreamFormat format, TEditStream& stream) { RichEditStream::StreamIn(Editor(), format, stream); }

void TRichEdit::StreamOut(TEditStream& stream) const { RichEditStream::StreamOut(Document(), stream); }

// Without focus the selection takes the inactive colours, so giving them the plain text's colours
// hides it. The active colours are never changed, which lets a later false copy them back.
void TRichEdit::SetHideSelection(bool hide) {
  QPalette palette = Editor().palette();
  if (hide) {
    palette.setColor(QPalette::Inactive, QPalette::Highlight, palette.color(QPalette::Inactive, QPalette::Base));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText, palette.color(QPalette::Inactive, QPalette::Text));
  } else {
    palette.setColor(QPalette::Inactive, QPalette::Highlight, palette.color(QPalette::Active, QPalette::Highlight));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     palette.color(QPalette::Active, QPalette::HighlightedText));
  }
  Editor().setPalette(palette);
}

void TRichEdit::ReadProperty(const std::string& name, const TLayoutValue& value, TLayoutReader& reader) {
  const std::string where = reader.Where(name);
  auto invalid = [&] { throw EReadError(Format(ComponentStrings::SInvalidPropertyValue, {where})); };
  if (name == "ScrollBars") {
    const std::string& bars = value.AsIdentifier(where);
    const bool vertical = bars == "ssVertical" || bars == "ssBoth";
    const bool horizontal = bars == "ssHorizontal" || bars == "ssBoth";
    // "ssNone" is the one value accepted with both flags false; others raise before either policy
    // changes.
    if (!vertical && !horizontal && bars != "ssNone") invalid();
    // A bar that is there at all shows only while the content does not fit.
    Editor().setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    Editor().setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  } else if (name == "WordWrap") {
    Editor().setLineWrapMode(value.AsBool(where) ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
  } else if (name == "HideSelection") {
    SetHideSelection(value.AsBool(where));
  } else if (name == "PlainText") {
    // This property and the next two are only checked: the accepted value changes nothing.
    if (value.AsBool(where)) invalid();  // always rich text
  } else if (name == "MaxLength") {
    if (value.AsInt(where) != 0) invalid();  // no limit of its own
  } else if (name == "ParentFont") {
    if (!value.AsBool(where)) invalid();  // the control types in its form's font
  } else {
    TControl::ReadProperty(name, value, reader);
  }
}

void RegisterRichEditComponents() { TComponentRegistry::Register<TRichEdit>("TRichEdit"); }
