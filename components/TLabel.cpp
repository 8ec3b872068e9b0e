/*
 * Shows a caption in a QLabel and fits the control's bounds to it. Layout properties arrive first,
 * through ReadProperty, and nothing is measured then. Loaded puts the chosen font and colour on
 * the widget and then measures, and from that point a caption change measures again at once.
 * AdjustSize reads the font from the widget itself, so a font has to be set there before it runs.
 */
#include "components/TLabel.h"

#include <QFontMetrics>
#include <QLabel>

#include "components/ComponentStrings.h"
#include "components/Exception.h"
#include "components/Format.h"
#include "components/TLayoutReader.h"

TLabel::TLabel(TComponent* owner) : TControl(owner, new QLabel()) { ApplyAlignment(); }

QLabel& TLabel::Label() const { return *static_cast<QLabel*>(Widget()); }

void TLabel::SetCaption(const std::string& caption) {
  if (caption == caption_) return;
  caption_ = caption;
  Label().setText(QString::fromStdString(caption_));
  AdjustSize();
}

void TLabel::AdjustSize() {
  // Until the layout is read the font and word wrap may still change; Loaded measures once they are final.
  if (!loaded_ || !autoSize_) return;
  if (wordWrap_) {
    // A wrapping label keeps its width and grows or shrinks to the lines its text takes.
    const int height = Label().heightForWidth(Width());
    // A height of zero or less is no usable measurement and leaves the bounds alone, as does an
    // unchanged height.
    if (height > 0 && height != Height()) SetBounds(Left(), Top(), Width(), height);
    return;
  }
  const QFontMetrics metrics(Label().font());
  // The space keeps an empty label from shrinking to width 0.
  const QString text = caption_.empty() ? QStringLiteral(" ") : QString::fromStdString(caption_);
  const int width = metrics.horizontalAdvance(text);
  if (width == Width()) return;
  SetBounds(Left(), Top(), width, Height());
  // The parent lays out its controls again because this one's width has changed.
  if (Parent()) Parent()->AlignControls();
}

void TLabel::ApplyAlignment() {
  Qt::Alignment vertical = Qt::AlignTop;
  if (layout_ == TTextLayout::tlCenter) vertical = Qt::AlignVCenter;
  if (layout_ == TTextLayout::tlBottom) vertical = Qt::AlignBottom;
  Label().setAlignment(Qt::AlignLeft | vertical);
  Label().setWordWrap(wordWrap_);
}

void TLabel::ReadProperty(const std::string& name, const TLayoutValue& value, TLayoutReader& reader) {
  const std::string where = reader.Where(name);
  if (name == "Caption") {
    SetCaption(value.AsString(where));
  } else if (name == "AutoSize") {
    autoSize_ = value.AsBool(where);
  } else if (name == "WordWrap") {
    wordWrap_ = value.AsBool(where);
    ApplyAlignment();
  } else if (name == "Layout") {
    const std::string& layout = value.AsIdentifier(where);
    if (layout == "tlTop") layout_ = TTextLayout::tlTop;
    else if (layout == "tlCenter") layout_ = TTextLayout::tlCenter;
    else if (layout == "tlBottom") layout_ = TTextLayout::tlBottom;
    else throw EReadError(Format(ComponentStrings::SInvalidPropertyValue, {where}));
    ApplyAlignment();
  } else if (name == "ParentFont") {
    // The last of ParentFont and the Font properties wins: a Font property followed by ParentFont
    // = True leaves ownFont_ false, and Loaded then ignores font_.
    ownFont_ = !value.AsBool(where);
  } else if (name.starts_with("Font.") && font_.ReadProperty(name.substr(5), value, reader)) {
    // substr(5) drops the "Font." prefix. A name that font_ does not accept falls through to
    // TControl with its full name.
    ownFont_ = true;
  } else {
    TControl::ReadProperty(name, value, reader);
  }
}

void TLabel::Loaded() {
  loaded_ = true;
  if (ownFont_) {
    Label().setFont(font_.Font());
    if (font_.HasColor()) {
      QPalette palette = Label().palette();
      palette.setColor(QPalette::WindowText, font_.Color());
      Label().setPalette(palette);
    }
  }
  AdjustSize();
}
