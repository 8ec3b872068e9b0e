// One idle moment of the shown main window: the refresh of the commands of the shown tool buttons and the
// status-bar hint for the pointer's place. The peer is one pass of Qt's event loop with nothing to do, which
// every idle moment costs anyway.
//   bench_commands --benchmark_repetitions=9 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <cstdlib>

#include "components/FormWindow.h"
#include "components/TApplication.h"
#include "components/TToolButton.h"
#include "forms/main/QuillMain.h"
#include "richedit/TRichEdit.h"

namespace {
// The last message decides whether the commands are refreshed; a key press makes sure they are.
void LastMessageNotQuiet() {
  QKeyEvent shift(QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier);
  QCoreApplication::sendEvent(QuillAppForm->RichEdit1->Widget(), &shift);
}

void PointAt(const char* name) {
  const QWidget* w = dynamic_cast<TControl*>(QuillAppForm->FindComponent(name))->Widget();
  QCursor::setPos(w->mapToGlobal(w->rect().center()));
  QCoreApplication::processEvents();
}

void BM_IdleMoment(benchmark::State& state, const char* place) {
  PointAt(place);
  LastMessageNotQuiet();
  for (auto _ : state) Application->Idle();
}

void BM_EmptyEventLoopPass(benchmark::State& state) {
  for (auto _ : state) QCoreApplication::processEvents();
}

BENCHMARK_CAPTURE(BM_IdleMoment, pointer_on_a_tool_button, "ToolButton4");
BENCHMARK_CAPTURE(BM_IdleMoment, pointer_on_the_editor, "RichEdit1");
BENCHMARK(BM_EmptyEventLoopPass);
}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  benchmark::Initialize(&argc, argv);
  QApplication app(argc, argv);
  Application->Initialize();
  RegisterRichEditComponents();
  Application->SetTitle("Скрипта");
  Application->CreateForm(QuillAppForm);
  QuillAppForm->Show();
  QuillAppForm->RichEdit1->SetFocus();
  for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
  benchmark::RunSpecifiedBenchmarks();
  Application->FreeForms();
  benchmark::Shutdown();
  return 0;
}
