#pragma once

#include <QColor>
#include <string>

// The colour that a layout's colour name stands for (clBtnFace, clWindowText, clBlack, ...), taken from the
// application's palette for the system colours. Raises EReadError (naming `where`) for an unknown name.
QColor ColorFromName(const std::string& name, const std::string& where);
