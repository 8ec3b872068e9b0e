// Opening and saving a 10 MB plain text and a 10 MB RTF: the control's streams over bytes in memory (the
// engine alone) beside TRichEditLines over a file (the file layer, the line-break normalisation, the locks,
// the flush and the rename added). Prints medians in milliseconds and the ratio of the two.
// Usage: bench_documents <folder for the files> [runs, default 5]
#include <QApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "tests/documents/FileFixture.h"
#include "richedit/TRichEdit.h"

namespace {
// Sorts its own copy, so the caller's order of runs is kept. An even count averages the two middle
// values: 4, 1, 3, 2 gives (2 + 3) / 2 = 2.5. At least one value is needed.
double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The steady clock never goes backwards, so a change of the system time during a run cannot
// distort the result.
double Milliseconds(const std::function<void()>& run) {
  const auto start = std::chrono::steady_clock::now();
  run();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

std::string PlainText(std::size_t size) {
  std::string text;
  const std::string line = "Съешь же ещё этих мягких французских булок, да выпей чаю. The quick brown fox.";
  // The three line breaks take turns, so the reading meets each kind equally often. The text
  // passes `size` by less than one line.
  for (int i = 0; text.size() < size; ++i) text += line + (i % 3 == 0 ? "\n" : i % 3 == 1 ? "\r\n" : "\r");
  return text;
}

std::string Rtf(std::size_t size) {
  std::string rtf = "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0 Arial;}{\\f1 Times New Roman;}}\n";
  for (int i = 0; rtf.size() < size; ++i) {
    // Font and size change from one paragraph to the next: the size runs from \fs20 to \fs27, in
    // half-points. The \' bytes at the end are read in the code page named by \ansicpg1251 in the
    // header.
    rtf += "\\pard\\f" + std::to_string(i % 2) + "\\fs" + std::to_string(20 + i % 8) +
           " Plain words, {\\b bold words}, {\\i italic} and \\'d1\\'ea\\'f0\\'e8\\'ef\\'f2\\'e0 again.\\par\n";
  }
  return rtf + "}";
}

// The callback keeps references to `bytes` and `offset`, so both must outlive the stream. Once all
// is handed out it still returns true, with `read` at 0, which marks the end rather than a
// failure.
TEditStream FromMemory(const std::string& bytes, std::size_t& offset) {
  TEditStream stream;
  stream.Callback = [&bytes, &offset](char* buffer, std::size_t size, std::size_t& read) {
    read = std::min(size, bytes.size() - offset);
    std::copy_n(bytes.data() + offset, read, buffer);
    offset += read;
    return true;
  };
  return stream;
}

void Report(const char* what, const std::vector<double>& engine, const std::vector<double>& layer) {
  // A ratio above 1 is the share the file layer adds: 100 ms against 120 ms prints 1.200.
  const double e = Median(engine), l = Median(layer);
  std::printf("%-28s engine %8.1f ms   with file layer %8.1f ms   ratio %.3f\n", what, e, l, l / e);
}
}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <folder> [runs]\n", argv[0]);
    return 2;
  }
  const std::string folder = argv[1];
  const int runs = argc > 2 ? std::atoi(argv[2]) : 5;
  struct Input {
    const char* name;
    std::string bytes;
    TStreamFormat engineFormat;
  };
  const std::vector<Input> inputs{{"plain text 10 MB", PlainText(10 << 20), TStreamFormat::PlainText},
                                  {"RTF 10 MB", Rtf(10 << 20), TStreamFormat::RichText}};
  for (const Input& input : inputs) {
    const std::string path = folder + "/input";
    // Written once per input and outside the timings. Both inputs use the same path, so the second
    // replaces the first.
    WriteAll(path, input.bytes);
    TRichEdit edit(nullptr);
    std::vector<double> engineIn, layerIn, engineOut, layerOut;
    for (int i = 0; i < runs; ++i) {
      // Emptied outside the timing, so that neither reading pays for discarding the previous text.
      edit.Clear();
      engineIn.push_back(Milliseconds([&] {
        std::size_t offset = 0;
        TEditStream stream = FromMemory(input.bytes, offset);
        edit.StreamIn(input.engineFormat, stream);
      }));
      edit.Clear();
      layerIn.push_back(Milliseconds([&] { edit.Lines().LoadFromFile(path); }));
      // Both savings write the document that LoadFromFile has just left in the control, so they
      // have the same content to write. This one collects the bytes in memory.
      engineOut.push_back(Milliseconds([&] {
        std::string out;
        TEditStream stream;
        stream.Callback = [&out](char* buffer, std::size_t size, std::size_t& written) {
          out.append(buffer, size);
          written = size;
          return true;
        };
        edit.StreamOut(stream);
      }));
      layerOut.push_back(Milliseconds([&] { edit.Lines().SaveToFile(folder + "/saved.rtf"); }));
    }
    std::printf("== %s, %d runs, medians\n", input.name, runs);
    Report("open", engineIn, layerIn);
    Report("save", engineOut, layerOut);
  }
  return 0;
}
