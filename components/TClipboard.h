#pragma once

#include <QObject>
#include <QString>

// Whether the clipboard offers plain text, kept from the clipboard's change notices so that asking costs
// nothing and never waits for the display server.
class TClipboard : public QObject {
  Q_OBJECT

 public:
  static bool HasText();

  // The clipboard's plain text when another program offers it on X, fetched on a display connection and thread
  // of its own while the current TBusyProgress keeps the window alive: Qt's own fetch stops the window for the
  // whole transfer (a quarter of a second for 50 MB). The caller keeps it, so that the owner sends it once.
  // NotFetched: this is not X, or the clipboard is ours, or no progress is current, or the fetch failed: Qt's
  // fetch serves. Cancelled: the user pressed Esc meanwhile.
  enum class Fetch { Fetched, NotFetched, Cancelled };
  static Fetch Text(QString& text);

 private:
  TClipboard();
  void Refresh();
  static TClipboard& Instance();

  bool hasText_ = false;
};
