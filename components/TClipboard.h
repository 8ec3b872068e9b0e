#pragma once

#include <QObject>
#include <QString>

// Whether the clipboard offers plain text, kept from the clipboard's change notices so that asking costs
// nothing and never waits for the display server.
class TClipboard : public QObject {
  Q_OBJECT

 public:
  static bool HasText();

  // The clipboard's plain text when another program offers it on X and it is at least `atLeast` characters,
  // fetched on a display connection and thread of its own while the current TBusyProgress keeps the window
  // alive: Qt's own fetch stops the window for the whole transfer (a quarter of a second for 50 MB). NotLarge:
  // the text is shorter, or this is not X, or the clipboard is ours, or the fetch failed: Qt's fetch serves,
  // quick for a short text. Cancelled: the user pressed Esc meanwhile.
  enum class Fetch { Fetched, NotLarge, Cancelled };
  static Fetch LargeText(qsizetype atLeast, QString& text);

 private:
  TClipboard();
  void Refresh();
  static TClipboard& Instance();

  bool hasText_ = false;
};
