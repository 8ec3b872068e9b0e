#pragma once

#include <QTextEdit>

// The Qt text widget under the rich-text control.
class RichEditWidget : public QTextEdit {
  Q_OBJECT

 public:
  using QTextEdit::QTextEdit;
};
