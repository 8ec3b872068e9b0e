// The cost of a Backspace in a document of some 10 MB with 5000 list items: in the rich-text control, which
// puts list items into the lists a reading of the saved file makes after each deletion, and in Qt's own editor
// on the same document, the peer.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <cstring>
#include <memory>

#include "BenchStreamIn.h"
#include "richedit/RichEditStream.h"
#include "richedit/RichEditWidget.h"

namespace {

constexpr int kParagraphs = 50000;
constexpr int kItemEvery = 10;  // 5000 list items

// Paragraphs of some 200 characters; every tenth a list item, of two levels by turns.
const QByteArray& listDocument() {
  static const QByteArray rtf = [] {
    QByteArray out = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}{\\*\\listtable{\\list{\\listlevel\\levelnfc0"
                     "{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'01;}}{\\listlevel\\levelnfc4{\\leveltext\\'02\\'01);}"
                     "{\\levelnumbers\\'01;}}\\listid1}}{\\*\\listoverridetable{\\listoverride\\listid1\\ls1}}";
    const QByteArray words = QByteArray("Lorem ipsum dolor sit amet, consectetur adipiscing elit. ").repeated(4);
    for (int i = 0; i < kParagraphs; ++i) {
      if (i % kItemEvery == 0) out += "\\pard\\ls1\\ilvl" + QByteArray::number(i / kItemEvery % 2) + " ";
      else out += "\\pard ";
      out += words + QByteArray::number(i) + "\\par\n";
    }
    return out + "}";
  }();
  return rtf;
}

void press(QWidget& widget, Qt::Key key, const QString& text = {}) {
  QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
  QApplication::sendEvent(&widget, &event);
}

// Backspace in the middle of the list item in the middle of the document, the character typed again between.
void backspaceIn(benchmark::State& state, QTextEdit& edit) {
  const QTextBlock item = edit.document()->findBlockByNumber(kParagraphs / 2);
  QTextCursor cursor(item);
  cursor.setPosition(item.position() + 20);
  edit.setTextCursor(cursor);
  const int characters = edit.document()->characterCount();
  for (auto _ : state) {
    press(edit, Qt::Key_Backspace);
    state.PauseTiming();
    if (edit.document()->characterCount() != characters - 1) state.SkipWithError("the Backspace deleted nothing");
    press(edit, Qt::Key_X, "x");
    state.ResumeTiming();
  }
  state.SetLabel(QByteArray::number(edit.document()->characterCount() / 1000000.0, 'f', 1).toStdString() + "M characters");
}

// Backspace at the start of that item, which takes it out of its list (the items after it at its level then
// number on from the one before), undone between.
void backspaceAtStart(benchmark::State& state, QTextEdit& edit) {
  const QTextBlock item = edit.document()->findBlockByNumber(kParagraphs / 2);
  for (auto _ : state) {
    edit.setTextCursor(QTextCursor(item));
    press(edit, Qt::Key_Backspace);
    state.PauseTiming();
    if (item.textList()) state.SkipWithError("the Backspace left the item in its list");
    edit.undo();
    state.ResumeTiming();
  }
}

RichEditWidget& ours() {
  static const std::unique_ptr<RichEditWidget> edit = [] {
    auto widget = std::make_unique<RichEditWidget>();
    benchStreamIn(*widget, TStreamFormat::RichText, listDocument());
    return widget;
  }();
  return *edit;
}

// The peer: Qt's editor on the same document.
QTextEdit& qt() {
  static const std::unique_ptr<QTextEdit> edit = [] {
    RichEditWidget read;
    benchStreamIn(read, TStreamFormat::RichText, listDocument());
    auto widget = std::make_unique<QTextEdit>();
    widget->setDocument(read.document()->clone(widget.get()));
    return widget;
  }();
  return *edit;
}

void BM_BackspaceInAListItem(benchmark::State& state) { backspaceIn(state, ours()); }
void BM_QtBackspaceInAListItem(benchmark::State& state) { backspaceIn(state, qt()); }
void BM_BackspaceAtAListItemsStart(benchmark::State& state) { backspaceAtStart(state, ours()); }
void BM_QtBackspaceAtAListItemsStart(benchmark::State& state) { backspaceAtStart(state, qt()); }

}  // namespace

BENCHMARK(BM_BackspaceInAListItem)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QtBackspaceInAListItem)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BackspaceAtAListItemsStart)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QtBackspaceAtAListItemsStart)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
