#pragma once

#include <atomic>
#include <cstdint>
#include <string>

// Reads what the owner of an X selection offers in one form, on a display connection of its own, so that it may
// run on a thread of its own: Qt's connection waits for the whole of a large transfer before its event loop runs
// again. A large offer comes in pieces (the INCR protocol), which it collects as they come. It never waits on
// the owner for more than kPatience at a time, and stops soon after Cancel.
class XSelectionReader {
 public:
  enum class Result { Done, Refused, Failed, Cancelled };

  // Reads `selection` (such as "CLIPBOARD") as `target` (such as "UTF8_STRING") from `display` (null: the
  // DISPLAY variable's) into `bytes`. Refused: nobody owns the selection or its owner offers no such form.
  Result Read(const char* display, const char* selection, const char* target, std::string& bytes);

  // Thread-safe: for another thread to follow and stop a read.
  void Cancel() { cancelled_ = true; }
  std::uint64_t Received() const { return received_; }
  // What the owner announced for a transfer in pieces (at least its size), 0 until it has.
  std::uint64_t Expected() const { return expected_; }
  // Whether the offer came in pieces: only a large one does.
  bool InPieces() const { return inPieces_; }

  static constexpr int kPatienceMs = 5000;

 private:
  std::atomic<bool> cancelled_{false};
  std::atomic<std::uint64_t> received_{0};
  std::atomic<std::uint64_t> expected_{0};
  std::atomic<bool> inPieces_{false};
};
