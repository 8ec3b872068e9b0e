#pragma once

#include <string>

#include "components/Exception.h"
#include "components/TAtomicFileWriter.h"

inline const std::string kOld = "{\\rtf1 old content\\par}";

// Saves `bytes` to `path`; the message of the error when the writer refused, "" on success, "<failed>" when
// writing or committing reported a failure.
inline std::string Save(const std::string& path, const std::string& bytes) {
  try {
    TAtomicFileWriter writer(path);
    if (!writer.Write(bytes.data(), bytes.size()) || !writer.Commit()) return "<failed>";
    return "";
  } catch (const Exception& e) {
    return e.Message();
  }
}
