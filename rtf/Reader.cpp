#include "rtf/Reader.h"

namespace rtf {

class Reader::Impl {
 public:
  explicit Impl(Sink& sink) : sink_(sink) {}
  Status feed(std::string_view) { return Status::Ok; }
  Status finish() { return Status::NotRtf; }

 private:
  [[maybe_unused]] Sink& sink_;
};

Reader::Reader(Sink& sink) : impl_(std::make_unique<Impl>(sink)) {}
Reader::~Reader() = default;
Status Reader::feed(std::string_view block) { return impl_->feed(block); }
Status Reader::finish() { return impl_->finish(); }

Status read(std::string_view rtf, Sink& sink) {
  Reader reader(sink);
  reader.feed(rtf);
  return reader.finish();
}

}  // namespace rtf
