/*
 * Sets up the state that the header's decoding templates read for each byte.
 */
#include "rtf/CodePageDecoder.h"

namespace rtf {

void CodePageDecoder::select(int codePage) {
  // Page 0 is looked up even so, as codePage_ starts at 0 without tables.
  if (codePage == codePage_ && codePage_ != 0) return;
  codePage_ = codePage;
  need_ = 0;
  got_ = 0;
  table_ = CodePage::table(codePage);
  upperHalf_ = table_ ? table_->upperHalf() : CodePage::upperHalf(codePage);
  singleByte_ = codePage != CodePage::kUtf8 && codePage != CodePage::kSymbol && !(table_ && table_->doubleByte());
}

}  // namespace rtf
