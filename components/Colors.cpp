/*
 * Looks a colour name up in two tables, first the names tied to palette roles and then those with
 * constant colours, and raises an error for a name in neither. Names must match exactly, case
 * included.
 */
#include "components/Colors.h"

#include <QApplication>
#include <QPalette>
#include <unordered_map>

#include "components/ComponentStrings.h"
#include "components/Exception.h"
#include "components/Format.h"

QColor ColorFromName(const std::string& name, const std::string& where) {
  // The table keeps roles, not colours: the palette is read on each call, so a later palette
  // change shows in later calls but not in colours already handed out.
  static const std::unordered_map<std::string, QPalette::ColorRole> systemColors{
      {"clBtnFace", QPalette::Button},        {"clWindow", QPalette::Base},
      {"clWindowText", QPalette::WindowText}, {"clBtnText", QPalette::ButtonText},
      {"clInfoBk", QPalette::ToolTipBase},    {"clInfoText", QPalette::ToolTipText},
      {"clBtnHighlight", QPalette::Light},    {"clBtnShadow", QPalette::Mid},
      {"clHighlight", QPalette::Highlight},   {"clHighlightText", QPalette::HighlightedText}};
  static const std::unordered_map<std::string, QColor> fixedColors{
      {"clBlack", Qt::black}, {"clWhite", Qt::white},   {"clNavy", QColor(0, 0, 128)},
      {"clBlue", Qt::blue},   {"clYellow", Qt::yellow}, {"clOlive", QColor(128, 128, 0)}};
  if (const auto role = systemColors.find(name); role != systemColors.end()) {
    return QApplication::palette().color(role->second);
  }
  if (const auto fixed = fixedColors.find(name); fixed != fixedColors.end()) return fixed->second;
  // With `where` as "Form1.Color" the message is "Error reading Form1.Color: Invalid property
  // value".
  throw EReadError(Format(ComponentStrings::SInvalidPropertyValue, {where}));
}
