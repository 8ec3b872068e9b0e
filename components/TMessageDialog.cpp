/*
 * Builds a confirmation box on the stack, runs it modally and turns its result code into an mr
 * answer. Execute picks an owner window and its screen, lays the icon and text above a centred row
 * of buttons, settles size and position, and only then hands the dialog to ExecModal. Each button
 * closes the dialog with its own mr code, so the number that comes back is already the answer
 * unless the dialog was rejected.
 */
#include "components/TMessageDialog.h"

#include <algorithm>

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include "components/ButtonMnemonics.h"
#include "components/ComponentStrings.h"
#include "components/ExecModal.h"
#include "components/FormWindow.h"
#include "components/TApplication.h"

namespace {
struct ButtonKind {
  const char* caption;
  int result;
};

// mbCancel leaves the switch for the last return, so every path yields a value. A new button needs
// a case of its own, or it would show and answer as Cancel.
ButtonKind KindOf(TMsgDlgBtn button) {
  switch (button) {
    case TMsgDlgBtn::mbYes:
      return {ComponentStrings::SMsgDlgYes, mrYes};
    case TMsgDlgBtn::mbNo:
      return {ComponentStrings::SMsgDlgNo, mrNo};
    case TMsgDlgBtn::mbCancel:
      break;
  }
  return {ComponentStrings::SMsgDlgCancel, mrCancel};
}

// The main form wins even while another window is active. The fallback can be null, which leaves
// the dialog without an owner.
QWidget* OwnerWindow() {
  if (TForm* main = Application->MainForm()) return &main->Window();
  return QApplication::activeWindow();
}

// Null when the owner gives no screen and there is no primary one, so callers test the result
// before using it.
QScreen* ScreenOf(const QWidget* owner) {
  if (owner && owner->screen()) return owner->screen();
  return QGuiApplication::primaryScreen();
}

QLabel* TextLabel(const std::string& text, const QScreen* screen) {
  auto* label = new QLabel(QString::fromStdString(text));
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  const int limit = screen ? screen->geometry().width() / 2 : 640;
  // A short text keeps its own width; a long one wraps at the limit.
  label->setMaximumWidth(limit);
  // With a limit of 960, a text 200 pixels wide gets a minimum of 201, while one of 1500 gets 960
  // as both minimum and maximum and has to wrap. Without a minimum, a word-wrapped label may
  // settle for less width and break a short text.
  label->setMinimumWidth(std::min(limit, label->fontMetrics().horizontalAdvance(label->text()) + 1));
  return label;
}

QLayout* ButtonRow(QDialog& dialog, std::initializer_list<TMsgDlgBtn> buttons) {
  auto* row = new QHBoxLayout;
  auto* mnemonics = new ButtonMnemonics(&dialog);
  row->addStretch();
  bool first = true;
  for (TMsgDlgBtn button : buttons) {
    const ButtonKind kind = KindOf(button);
    auto* push = new QPushButton(QString::fromUtf8(kind.caption), &dialog);
    // An auto-default button becomes the default when it gets the focus; with this off, the mark
    // stays on the first button.
    push->setAutoDefault(false);
    if (first) {
      push->setDefault(true);
      push->setFocus(Qt::OtherFocusReason);
    }
    first = false;
    // The code is captured by value because `kind` ends with this pass of the loop, while the
    // dialog outlives its child buttons.
    QObject::connect(push, &QPushButton::clicked, &dialog, [&dialog, result = kind.result] { dialog.done(result); });
    mnemonics->Watch(*push);
    row->addWidget(push);
  }
  row->addStretch();
  return row;
}
}  // namespace

int TMessageDialog::Execute(const std::string& text, TMsgDlgType, std::initializer_list<TMsgDlgBtn> buttons) {
  QWidget* owner = OwnerWindow();
  QScreen* screen = ScreenOf(owner);
  QDialog dialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                            Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
  dialog.setObjectName("MessageDialog");
  dialog.setWindowTitle(QString::fromUtf8(ComponentStrings::SMsgDlgConfirm));
  dialog.setFont(QApplication::font("QMessageBox"));
  dialog.setWindowModality(Qt::ApplicationModal);

  auto* icon = new QLabel(&dialog);
  const int side = dialog.style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &dialog);
  icon->setPixmap(dialog.style()->standardIcon(QStyle::SP_MessageBoxQuestion, nullptr, &dialog).pixmap(side, side));
  icon->setAlignment(Qt::AlignTop);
  auto* top = new QHBoxLayout;
  top->addWidget(icon);
  top->addSpacing(10);
  top->addWidget(TextLabel(text, screen), 1);

  auto* column = new QVBoxLayout(&dialog);
  // Holds the dialog at its layout's size hint, so the user cannot resize it.
  column->setSizeConstraint(QLayout::SetFixedSize);
  column->addLayout(top);
  column->addSpacing(10);
  column->addLayout(ButtonRow(dialog, buttons));

  // The size that the dialog will show with, style and font applied, so that centring uses it.
  dialog.ensurePolished();
  column->activate();
  dialog.adjustSize();
  // The screen's centre carries its offset on a desktop of several screens. A 401 by 201 dialog on
  // a 1920 by 1080 screen at the origin goes to (959, 539) minus (200, 100), that is (759, 439).
  if (screen) dialog.move(screen->geometry().center() - dialog.rect().center());

  // QDialog answers Esc and the close box with reject, that is Rejected (0).
  const int answer = ExecModal(dialog);
  return answer == QDialog::Rejected ? mrCancel : answer;
}
