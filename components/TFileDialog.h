#pragma once

#include <string>

#include "components/TComponent.h"

class QFileDialog;
class QString;
class QWidget;

// What the open and save dialogs share: the filter list ("caption|pattern|caption|pattern..."), the remembered
// filter index (from 1) and file name, and the extension added to a name typed without one.
class TFileDialog : public TComponent {
 public:
  using TComponent::TComponent;

  const std::string& FileName() const { return fileName_; }
  void SetFileName(std::string name) { fileName_ = std::move(name); }
  int FilterIndex() const { return filterIndex_; }
  const std::string& Filter() const { return filter_; }
  const std::string& DefaultExt() const { return defaultExt_; }

  // Runs the dialog modally. On OK stores the chosen full path and filter and returns true; on cancel, or when
  // the dialog cannot be shown, changes nothing and returns false.
  bool Execute();

  void ReadProperty(const std::string& name, const TLayoutValue& value, TLayoutReader& reader) override;

 protected:
  virtual bool ForSaving() const = 0;

 private:
  static void Place(QFileDialog& dialog, const QWidget* owner);
  QString WithDefaultExt(const QString& chosen) const;

  std::string fileName_;
  std::string filter_;
  std::string defaultExt_;
  int filterIndex_ = 1;
};
