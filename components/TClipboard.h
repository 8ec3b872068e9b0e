#pragma once

#include <QObject>

// Whether the clipboard offers plain text, kept from the clipboard's change notices so that asking costs
// nothing and never waits for the display server.
class TClipboard : public QObject {
  Q_OBJECT

 public:
  static bool HasText();

 private:
  TClipboard();
  void Refresh();
  static TClipboard& Instance();

  bool hasText_ = false;
};
