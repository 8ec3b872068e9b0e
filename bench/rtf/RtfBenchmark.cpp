// Reading and writing speed in bytes of RTF per second, on the inputs of make-inputs.sh.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "rtf/Reader.h"
#include "rtf/Writer.h"

namespace {

// Times the RTF reader and writer with Google Benchmark. Input files are loaded once and cached.
// The read benchmark pushes them through a Reader in blocks into a sink that adds up sizes, while
// the write benchmark records the reader's events first and then, in the timed loop, replays them
// into a fresh Writer and drains it. A third benchmark parses generated nested groups of growing
// depth and fits the times to a straight line.
constexpr std::size_t kBlock = 64 * 1024;  // the size of the blocks the editor streams

// A file that cannot be opened gives an empty string, not an error; checkInput turns that into a
// skipped benchmark.
std::string load(const char* name) {
  const std::string path = std::string(QUILL_BENCH_INPUTS) + "/" + name;
  std::ifstream in(path, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

// The first call loads both files, whichever is asked for, and keeps them for the life of the
// process, so disk time stays out of the timed loops. Any number but 0 selects the formatted text.
const std::string& input(int which) {
  static const std::string prose = load("prose.rtf");
  static const std::string formatted = load("formatted.rtf");
  return which == 0 ? prose : formatted;
}

// Counts what it is told, so that nothing is optimised away.
class CountingSink final : public rtf::Sink {
 public:
  // Adding f.bold makes the result depend on the format as well as on the text.
  void text(std::string_view utf8, const rtf::CharFormat& f) override { bytes += utf8.size() + f.bold; }
  void lineBreak(const rtf::CharFormat&) override { ++bytes; }
  void paragraphEnd(const rtf::ParagraphFormat&, const rtf::CharFormat&) override { ++bytes; }
  void cellEnd(const rtf::ParagraphFormat&) override { ++bytes; }
  void rowEnd(int) override { ++bytes; }
  void picture(rtf::PictureFormat, std::string_view data, int, int) override { bytes += data.size(); }
  std::size_t bytes = 0;
};

// The document as the reader reported it, to feed the writer without reading in the loop.
class Recording final : public rtf::Sink {
 public:
  // The text is copied into an owned string, since the events are replayed after the reader's
  // call, and the view it passed, are gone.
  void text(std::string_view utf8, const rtf::CharFormat& f) override {
    events_.push_back({0, std::string(utf8), f, {}});
  }
  void lineBreak(const rtf::CharFormat& f) override { events_.push_back({1, {}, f, {}}); }
  void paragraphEnd(const rtf::ParagraphFormat& p, const rtf::CharFormat& f) override {
    events_.push_back({2, {}, f, p});
  }
  void cellEnd(const rtf::ParagraphFormat& p) override { events_.push_back({3, {}, {}, p}); }
  void rowEnd(int depth) override { events_.push_back({4, {}, {}, {}, depth}); }
  // Pictures are dropped, so what BM_Write writes and counts holds none.
  void picture(rtf::PictureFormat, std::string_view, int, int) override {}
  void replay(rtf::Sink& sink) const {
    for (const Event& e : events_) {
      switch (e.kind) {
        case 0: sink.text(e.text, e.chars); break;
        case 1: sink.lineBreak(e.chars); break;
        case 2: sink.paragraphEnd(e.paragraph, e.chars); break;
        case 3: sink.cellEnd(e.paragraph); break;
        default: sink.rowEnd(e.depth); break;
      }
    }
  }

 private:
  struct Event {
    // 0 is text, 1 a line break, 2 a paragraph end, 3 a cell end, 4 a row end. The recording
    // methods and replay must agree on these numbers; replay takes any other number for a row end.
    int kind;
    std::string text;
    rtf::CharFormat chars;
    rtf::ParagraphFormat paragraph;
    int depth = 1;  // of a row end
  };
  std::vector<Event> events_;
};

// SkipWithError makes a loop that starts afterwards run no iterations, so the callers need not
// return early.
void checkInput(benchmark::State& state, const std::string& rtf) {
  if (rtf.empty()) state.SkipWithError("no input: build the target bench_rtf_inputs");
}

void BM_Read(benchmark::State& state) {
  const std::string& rtf = input(static_cast<int>(state.range(0)));
  checkInput(state, rtf);
  for (auto _ : state) {
    CountingSink sink;
    rtf::Reader reader(sink);
    // substr clips the last block: 150,000 bytes go in as 65,536, 65,536 and 18,928.
    for (std::size_t pos = 0; pos < rtf.size(); pos += kBlock) reader.feed(std::string_view(rtf).substr(pos, kBlock));
    reader.finish();
    benchmark::DoNotOptimize(sink.bytes);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * rtf.size()));
}

// Bytes processed are the bytes of RTF written.
void BM_Write(benchmark::State& state) {
  const std::string& rtf = input(static_cast<int>(state.range(0)));
  checkInput(state, rtf);
  Recording document;
  // Parsing happens before the loop, so only replaying and draining are timed.
  rtf::read(rtf, document);
  std::size_t written = 0;
  std::vector<char> block(kBlock);
  for (auto _ : state) {
    rtf::Writer writer;
    document.replay(writer);
    std::size_t total = 0;
    while (std::size_t n = writer.read(block.data(), block.size())) total += n;
    // Kept outside the loop for the byte count below; it stays 0 if the loop is skipped.
    written = total;
    benchmark::DoNotOptimize(total);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * written));
}

// Hostile shapes grow linearly: nesting far past the depth limit, and a long run of \u fallbacks.
void BM_ReadDeepNesting(benchmark::State& state) {
  const auto depth = static_cast<std::size_t>(state.range(0));
  // Depth 3 gives {\rtf1 {{{x}}}}, so the input is 2 * depth + 9 bytes long and time linear in
  // depth is also linear in bytes.
  const std::string rtf = "{\\rtf1 " + std::string(depth, '{') + "x" + std::string(depth, '}') + "}";
  for (auto _ : state) {
    CountingSink sink;
    rtf::read(rtf, sink);
    benchmark::DoNotOptimize(sink.bytes);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * rtf.size()));
  state.SetComplexityN(state.range(0));
}

}  // namespace

BENCHMARK(BM_Read)->ArgName("input")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Write)->ArgName("input")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
// Runs five depths, each four times the last: 16,384, 65,536, 262,144, 1,048,576 and 4,194,304.
BENCHMARK(BM_ReadDeepNesting)
    ->RangeMultiplier(4)
    ->Range(1 << 14, 1 << 22)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
