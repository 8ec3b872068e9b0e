// Stream-in and stream-out through RichEditStream into a QTextEdit's document, in MB/s of RTF (or plain text).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <cstring>

#include "BenchStreamIn.h"
#include "richedit/RichEditStream.h"

namespace {

QByteArray input(const char* name) {
  // QUILL_BENCH_INPUTS is a string literal from the build, joined to the slash at compile time.
  QFile file(QStringLiteral(QUILL_BENCH_INPUTS "/") + name);
  if (!file.open(QIODevice::ReadOnly)) qFatal("missing %s: build the target bench_rtf_inputs", name);
  return file.readAll();
}

// Each file is read from disk once, at its first use. The returned reference stays good while
// other inputs are added, because a std::map does not move its elements.
const QByteArray& cached(const char* name) {
  static std::map<std::string, QByteArray> inputs;
  auto it = inputs.find(name);
  if (it == inputs.end()) it = inputs.emplace(name, input(name)).first;
  return it->second;
}

// Counts the bytes and throws them away, so that the time is that of the writing alone and not of
// a growing buffer.
std::size_t streamOut(const QTextDocument& document) {
  std::size_t total = 0;
  TEditStream stream;
  stream.Callback = [&](char* buffer, std::size_t size, std::size_t& transferred) {
    // Looking at the last byte keeps the compiler from dropping the work that filled the buffer.
    benchmark::DoNotOptimize(buffer[size - 1]);
    total += size;
    transferred = size;
    return true;
  };
  RichEditStream::StreamOut(document, stream);
  if (stream.Error) qFatal("stream-out failed: %d", stream.Error);
  return total;
}

// The argument of a benchmark is an index into this list, so the order must agree with the Arg
// calls at the registration.
const char* const kInputs[] = {"prose.rtf", "formatted.rtf"};

void BM_StreamIn(benchmark::State& state) {
  // Fetched before the loop, so the disk is not part of the measured time.
  const QByteArray& bytes = cached(kInputs[state.range(0)]);
  QTextEdit edit;
  for (auto _ : state) benchStreamIn(edit, TStreamFormat::RichText, bytes);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * bytes.size());
  state.SetLabel(kInputs[state.range(0)]);
}

void BM_StreamOut(benchmark::State& state) {
  QTextEdit edit;
  benchStreamIn(edit, TStreamFormat::RichText, cached(kInputs[state.range(0)]));
  std::size_t bytes = 0;
  for (auto _ : state) bytes = streamOut(*edit.document());
  // The document does not change between passes, so the count of the last pass stands for all of
  // them.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
  state.SetLabel(kInputs[state.range(0)]);
}

// What Qt alone costs for the formatted input's document: its paragraphs and runs, converted formats and all,
// inserted again through one cursor as the reading inserts them. Bytes are counted as those of the RTF, so that
// the rate says how fast the reading could be were the reader and the converter free.
void BM_QtInsertionOfFormattedRuns(benchmark::State& state) {
  const QByteArray& bytes = cached("formatted.rtf");
  QTextEdit read;
  benchStreamIn(read, TStreamFormat::RichText, bytes);
  struct Run {
    QString text;
    QTextCharFormat format;
  };
  struct Paragraph {
    QTextBlockFormat block;
    QTextCharFormat mark;
    std::vector<Run> runs;
  };
  std::vector<Paragraph> paragraphs;
  for (QTextBlock block = read.document()->begin(); block.isValid(); block = block.next()) {
    // The block's character format belongs to the paragraph mark. It is kept apart from the runs
    // because an empty paragraph has no fragment to carry it.
    Paragraph& paragraph = paragraphs.emplace_back(Paragraph{block.blockFormat(), block.charFormat(), {}});
    for (auto it = block.begin(); !it.atEnd(); ++it)
      paragraph.runs.push_back({it.fragment().text(), it.fragment().charFormat()});
  }
  for (auto _ : state) {
    QTextDocument document;
    // Without this, each insertion would also be recorded for undo and add to the measured cost.
    document.setUndoRedoEnabled(false);
    QTextCursor cursor(&document);
    // One edit block around everything puts off the layout's update until the end, instead of one
    // for each insertion.
    cursor.beginEditBlock();
    bool first = true;
    for (const Paragraph& paragraph : paragraphs) {
      // A new QTextDocument already holds one empty paragraph, so the first one is formatted in
      // place. Inserting it would leave an extra paragraph in front and fail the character count
      // below.
      if (first) {
        cursor.setBlockFormat(paragraph.block);
        cursor.setBlockCharFormat(paragraph.mark);
        first = false;
      } else {
        cursor.insertBlock(paragraph.block, paragraph.mark);
      }
      for (const Run& run : paragraph.runs) cursor.insertText(run.text, run.format);
    }
    cursor.endEditBlock();
    // Guards the comparison: a rate for a document of another length would say nothing about the
    // reading.
    if (document.characterCount() != read.document()->characterCount()) qFatal("not the same document");
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * bytes.size());
}

// The same document built another way Qt allows: all its text inserted at once in one format, then each run
// and paragraph of another format set over it. Tells whether building in bulk could beat run-by-run insertion.
void BM_QtTextThenFormats(benchmark::State& state) {
  const QByteArray& bytes = cached("formatted.rtf");
  QTextEdit read;
  benchStreamIn(read, TStreamFormat::RichText, bytes);
  // A run to be formatted afterwards, as a range of positions in `text`.
  struct Span {
    int start, length;
    QTextCharFormat format;
  };
  QString text;
  std::vector<Span> spans;
  std::vector<std::pair<int, QTextBlockFormat>> blocks;
  QTextCharFormat common;
  for (QTextBlock block = read.document()->begin(); block.isValid(); block = block.next()) {
    // insertText starts a new paragraph at this character. It takes one position, as a paragraph's
    // end does in the document, so offsets in `text` serve as cursor positions: after "ab", the
    // next paragraph starts at 3.
    if (block != read.document()->begin()) text += QChar::ParagraphSeparator;
    blocks.emplace_back(text.size(), block.blockFormat());
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      if (common.isEmpty()) common = it.fragment().charFormat();
      // Runs already in the common format need no second step, so only the others are listed.
      if (it.fragment().charFormat() != common)
        spans.push_back({static_cast<int>(text.size()), it.fragment().length(), it.fragment().charFormat()});
      text += it.fragment().text();
    }
  }
  for (auto _ : state) {
    QTextDocument document;
    document.setUndoRedoEnabled(false);
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    cursor.insertText(text, common);
    for (const Span& span : spans) {
      // The first call drops the old selection and sets the anchor, the second extends from it:
      // start 3 and length 2 select positions 3 to 5. In the other order the wrong range would be
      // formatted.
      cursor.setPosition(span.start);
      cursor.setPosition(span.start + span.length, QTextCursor::KeepAnchor);
      cursor.setCharFormat(span.format);
    }
    cursor.endEditBlock();
    if (document.characterCount() != read.document()->characterCount()) qFatal("not the same document");
  }
  // Shows how many formats were set in each pass, which is what this way of building pays for.
  state.counters["runs set"] = static_cast<double>(spans.size());
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * bytes.size());
}

// The RTF that this editor writes for a plain-text file: many short paragraphs in one format.
void BM_StreamInOwnRtfOfPlainText(benchmark::State& state) {
  // The preparation is untimed: the plain text is read in and written out as RTF to `bytes`. The
  // loop then reads that RTF back, and the rate counts RTF bytes, not those of the plain text.
  QTextEdit edit;
  benchStreamIn(edit, TStreamFormat::PlainText, cached("prose.txt"));
  QByteArray bytes;
  TEditStream out;
  out.Callback = [&](char* buffer, std::size_t size, std::size_t& transferred) {
    bytes.append(buffer, static_cast<qsizetype>(size));
    transferred = size;
    return true;
  };
  RichEditStream::StreamOut(*edit.document(), out);
  for (auto _ : state) benchStreamIn(edit, TStreamFormat::RichText, bytes);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * bytes.size());
}

void BM_StreamInPlainText(benchmark::State& state) {
  const QByteArray& bytes = cached("prose.txt");
  QTextEdit edit;
  for (auto _ : state) benchStreamIn(edit, TStreamFormat::PlainText, bytes);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * bytes.size());
}

// Saving a plain text of short lines (10 MB of lines of 97 characters, a third Cyrillic): a paragraph each.
void BM_StreamOutShortLines(benchmark::State& state) {
  const QString line = QStringLiteral(
      "Съешь же ещё этих мягких французских булок, да выпей чаю. The quick brown fox jumps. 0123456789\n");
  // Holds UTF-8, in which a Cyrillic letter takes two bytes, so the size in bytes exceeds the
  // number of characters.
  QByteArray text;
  while (text.size() < 10 * 1024 * 1024) text += line.toUtf8();
  QTextEdit edit;
  benchStreamIn(edit, TStreamFormat::PlainText, text);
  std::size_t bytes = 0;
  for (auto _ : state) bytes = streamOut(*edit.document());
  // Counts the RTF written, not the plain text that went in.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

// Argument 0 is prose.rtf and 1 is formatted.rtf. Each benchmark runs for at least two seconds,
// since one pass over megabytes is too few to average.
BENCHMARK(BM_StreamIn)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_QtInsertionOfFormattedRuns)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_QtTextThenFormats)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_StreamOutShortLines)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_StreamOut)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_StreamInOwnRtfOfPlainText)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_StreamInPlainText)->Unit(benchmark::kMillisecond)->MinTime(2);

}  // namespace

int main(int argc, char** argv) {
  // Has to come before QApplication, which chooses its platform when constructed. A platform set
  // by the caller is kept; otherwise no display is needed.
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
