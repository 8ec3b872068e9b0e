#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "rtf/Format.h"

namespace rtf {

// One \pict group as it is read: its kind, its display size and its bytes, from hex text or \bin data.
// Bytes of pictures other than PNG and JPEG are not kept.
class PictureData {
 public:
  void setFormat(PictureFormat format) { format_ = format; }
  void markOther(bool metafile = false);  // a kind the sink does not take (\wmetafile, \emfblip, ...)
  // \picw, \pich: pixels, or hundredths of a millimetre for a metafile
  void setWidth(int value) { width_ = value; }
  void setHeight(int value) { height_ = value; }
  void setWidthGoal(int twips) { widthGoal_ = twips; }
  void setHeightGoal(int twips) { heightGoal_ = twips; }
  void setScaleX(int percent) { scaleX_ = percent; }
  void setScaleY(int percent) { scaleY_ = percent; }
  // Hex digits, in pieces that may split a byte; other characters (white space) are ignored.
  void appendHex(std::string_view text);
  void appendBinary(std::string_view bytes);

  // Whether the sink takes this picture: PNG or JPEG, with bytes.
  bool complete() const { return format_ && !other_ && !data_.empty(); }
  PictureFormat format() const { return *format_; }
  const std::string& data() const { return data_; }
  int widthTwips() const { return scaled(widthGoal_ > 0 ? widthGoal_ : metafileTwips(width_), scaleX_); }
  int heightTwips() const { return scaled(heightGoal_ > 0 ? heightGoal_ : metafileTwips(height_), scaleY_); }
  bool metafile() const { return metafile_; }

 private:
  static int scaled(int goal, int scale);
  int metafileTwips(int size) const;

  std::optional<PictureFormat> format_;
  bool other_ = false;
  bool metafile_ = false;
  int width_ = 0, height_ = 0;
  std::string data_;
  int nibble_ = -1;
  int widthGoal_ = 0, heightGoal_ = 0, scaleX_ = 100, scaleY_ = 100;
};

}  // namespace rtf
