#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace rtf {

// Writes the tokens of one group back out as RTF text, from its opening brace to the brace that closes it.
//
// The text means what the tokens meant, in a form of its own: one space after a control word only where text
// follows, \binN data as hex digits (the only place it occurs, picture and object data, takes both), and lines
// broken inside text and between groups once they pass kLineLength. Reading that text and recording it again
// gives the same text, so a kept group is written the same way on every save.
class TokenRecorder {
 public:
  static constexpr std::size_t kLineLength = 128;

  bool active() const { return depth_ > 0; }
  // Starts a group whose "{" (and "\*", when `star`) came before its first word.
  void start(bool star);
  void groupOpen();
  void groupClose();
  void controlWord(std::string_view name, bool hasParameter, int parameter);
  void controlSymbol(char symbol);
  void hexBytes(std::string_view bytes);
  void text(std::string_view bytes);
  void binary(std::string_view bytes);
  // Whether the recorded group has closed: then take() hands out its text.
  bool done() const { return done_; }
  std::string take();
  // The group's depth, 1 for its own level.
  std::size_t depth() const { return depth_; }
  // What recording the group `rtf` (from its "{" and its first word to its closing brace), and each group right
  // after it, gives: the text a reader of them keeps. `rtf` itself when it is no whole group.
  static std::string recorded(std::string_view rtf);

 private:
  void put(std::string_view token);
  void breakIfLong();

  std::string text_;
  std::size_t depth_ = 0;
  std::size_t lineStart_ = 0;
  bool afterWord_ = false;
  bool done_ = false;
};

}  // namespace rtf
