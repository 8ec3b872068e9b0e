#include "rtf/FieldReader.h"

namespace rtf {

namespace {
constexpr std::size_t kMaxInstructionText = 64 * 1024;  // a link's target; more names nothing a reader uses

// A field that came without an instruction is written back with an empty one. Reading gives it that empty one
// already, so that reading what we wrote sees the same field.
void giveEmptyInstruction(FieldReader::Field& field) {
  if (field.rtf.empty()) field.rtf = "{\\*\\fldinst}";
}
}

FieldReader::Field FieldReader::close() {
  Field field = std::move(fields_.back());
  fields_.pop_back();
  giveEmptyInstruction(field);
  return field;
}

bool FieldReader::wantsInstruction() const {
  return !fields_.empty() && fields_.back().rtf.empty() && !fields_.back().resultStarted && !recorder_.active();
}

void FieldReader::beginInstruction(bool star) {
  recorder_.start(star);
  recorder_.controlWord("fldinst", false, 0);
  text_.clear();
}

void FieldReader::appendInstructionText(std::string_view utf8) {
  if (text_.size() < kMaxInstructionText) text_ += utf8;
}

void FieldReader::endInstruction() {
  std::string rtf = recorder_.take();
  if (fields_.empty()) return;
  fields_.back().rtf = std::move(rtf);
  fields_.back().text = std::move(text_);
  text_.clear();
}

const FieldReader::Field* FieldReader::beginResult() {
  if (fields_.empty() || fields_.back().resultStarted) return nullptr;
  fields_.back().resultStarted = true;
  giveEmptyInstruction(fields_.back());
  return &fields_.back();
}

}  // namespace rtf
