#pragma once

#include <string>
#include <vector>

#include "components/ShortCut.h"
#include "components/TFont.h"
#include "components/THandlerTable.h"
#include "components/TControl.h"

class FormWindow;
class QEventLoop;
class TMainMenu;
class TToolButton;

enum class TBorderStyle { bsSizeable, bsDialog };
enum class TPosition { poDesigned, poScreenCenter };
enum class TFormStyle { fsNormal, fsStayOnTop };

// Modal results.
inline constexpr int mrNone = 0;
inline constexpr int mrOk = 1;
inline constexpr int mrCancel = 2;

// A window made from its layout. The derived class passes its class name, the layout's name and its
// handlers; every component, property and event binding comes from the layout.
class TForm : public TControl {
 public:
  TForm(TComponent* owner, std::string className, std::string_view layoutName, const THandlerTable& handlers);
  ~TForm() override;

  std::string ClassName() const override { return className_; }
  static TForm* FromWindow(const QWidget* window);
  FormWindow& Window() const;
  QWidget* ClientWidget() const override;

  void Show();
  void Hide();
  void Close();
  // Shows the form modally: the other forms take no input until it closes; returns the modal result.
  int ShowModal();

  TFormStyle FormStyle() const { return formStyle_; }
  // fsStayOnTop keeps the window above other programs' windows. A change re-makes the native window: it comes
  // back with the same position, size and window state, shown if it was, with the keyboard focus where it was,
  // and without an activation event; the controls are the same objects. While a modal window of the program
  // is open, an on-top window leaves the top band, so that the modal window shows above it.
  void SetFormStyle(TFormStyle style);
  int ModalResult() const { return modalResult_; }
  void SetModalResult(int result);
  bool Modal() const { return modalLoop_ != nullptr; }

  const std::string& Caption() const { return caption_; }
  TMainMenu* Menu() const { return menu_; }
  const QFont& Font() const { return font_.Font(); }
  // Whether keys typed in the form may reach its menus and commands: it is shown, enabled, and no modal
  // window of another form holds the input.
  bool AcceptsKeys() const;

  // Offers a shortcut to the pop-up menus of the focused control and its containers, the main menu and the
  // command lists, in that order; true when one of them took it.
  bool IsShortCut(TShortCut shortCut);
  // Whether IsShortCut would take the key, without running anything.
  bool HasShortCut(TShortCut shortCut);

  void DoActivate();
  void DoDeactivate();
  // Answers a request to close the window (close box, Alt+F4, Close); true lets the window close.
  bool CloseRequested();
  void HintChanged();
  void UpdateActions();

  void ReadProperty(const std::string& name, const TLayoutValue& value, TLayoutReader& reader) override;
  void InsertChild(TComponent& child, TLayoutReader& reader) override;
  void Loaded() override;
  void SetVisible(bool visible) override;
  void ScaleBy(int m, int d) override;

 protected:
  void ApplyBounds() override;

  // Looks up a component of the layout for a field of the derived form; raises EReadError when missing.
  template <class T>
  void Bind(T*& field, std::string_view name) {
    field = dynamic_cast<T*>(FindComponent(name));
    if (!field) BindFailed(name);
  }

 private:
  [[noreturn]] void BindFailed(std::string_view name) const;
  bool OfferShortCut(TShortCut shortCut, bool execute);
  void ApplyBorder();
  void CenterOnScreen();

  std::string className_;
  std::string caption_;
  TFont font_;
  int designTextHeight_ = 0;
  TMainMenu* menu_ = nullptr;
  std::vector<TToolButton*> commandButtons_;  // tool buttons bound to a command, refreshed at idle
  TControl* activeControl_ = nullptr;
  TBorderStyle borderStyle_ = TBorderStyle::bsSizeable;
  TPosition position_ = TPosition::poDesigned;
  TFormStyle formStyle_ = TFormStyle::fsNormal;
  TNotifyEvent onActivate_;
  TNotifyEvent onDeactivate_;
  int modalResult_ = mrNone;
  QEventLoop* modalLoop_ = nullptr;
};
