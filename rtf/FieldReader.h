#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "rtf/TokenRecorder.h"

namespace rtf {

// The fields being read, {\field{\*\fldinst ...}{\fldrslt ...}}, innermost last. A field's instruction is kept
// as its RTF (to be written back) and as its text (to know a link); nothing of it is ever carried out.
class FieldReader {
 public:
  struct Field {
    std::string rtf;   // the instruction group, "{\*\fldinst ...}"
    std::string text;  // its text, UTF-8
    bool resultStarted = false;
  };

  std::size_t depth() const { return fields_.size(); }
  void open() { fields_.emplace_back(); }
  Field close();

  TokenRecorder& recorder() { return recorder_; }
  bool recording() const { return recorder_.active(); }
  // Whether the innermost field can take an instruction (it has none yet and none is being read).
  bool wantsInstruction() const;
  void beginInstruction(bool star);
  void appendInstructionText(std::string_view utf8);
  // Stores the recorded instruction once its group has closed.
  void endInstruction();

  // The innermost field as its result begins; nullptr when there is none or its result has begun.
  const Field* beginResult();

 private:
  std::vector<Field> fields_;
  TokenRecorder recorder_;
  std::string text_;
};

}  // namespace rtf
