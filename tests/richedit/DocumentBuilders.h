#pragma once

#include <QString>
#include <QStringList>

class QTextDocument;

// Documents made through the Qt API, as a user's editing would make them, each under a name.
class DocumentBuilders {
 public:
  static QStringList names();
  // Fills the empty `document` with the content named `name`.
  static void build(const QString& name, QTextDocument& document);
};
