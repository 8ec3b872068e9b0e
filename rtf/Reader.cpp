#include "rtf/Reader.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "rtf/BoxWords.h"
#include "rtf/CodePage.h"
#include "rtf/CodePageDecoder.h"
#include "rtf/ColorTable.h"
#include "rtf/ControlWord.h"
#include "rtf/CopyOnWrite.h"
#include "rtf/FieldReader.h"
#include "rtf/FontTable.h"
#include "rtf/FormatWords.h"
#include "rtf/KeptGroups.h"
#include "rtf/ListTable.h"
#include "rtf/NoteReader.h"
#include "rtf/ParagraphNumbering.h"
#include "rtf/PictureData.h"
#include "rtf/RevisionTable.h"
#include "rtf/StyleSheet.h"
#include "rtf/TableRow.h"
#include "rtf/Tokenizer.h"
#include "rtf/Utf8.h"

namespace rtf {
namespace {

constexpr std::string_view kSignature = "{\\rtf";
// A group shares its parent's state until something in it changes it; this many states of their own at most,
// after which changes inside deeper groups reach the groups that share the innermost state (memory stays bounded).
constexpr std::size_t kMaxOwnStates = 1 << 16;
// Pending text is handed to the sink at this size at the latest, so that memory does not grow with it.
constexpr std::size_t kTextFlushSize = 64 * 1024;
constexpr int kMaxUnicodeSkip = 255;
// Tables nest no deeper: Qt lays a nested table out by recursion.
constexpr int kMaxTableDepth = 16;

enum class Destination {
  Normal,
  Skip,
  FontTable,
  FontAlternative,
  FontPanose,
  StyleSheet,
  StyleEntry,
  ColorTable,
  Picture,
  UnicodeAlternatives,
  ListTable,
  ListOverrideTable,
  LevelText,
  FieldInstruction,
  Object,
  ObjectResult,
  Note,  // a note's text, gathered for showing the note; the group itself is kept
  Numbering,
  NumberingText,
};

// Character formatting as the input states it: fonts and colours by their table index, the rest in `direct`.
struct CharState {
  int font = -1;  // -1: the document's default font
  int color = -1, background = -1, shading = -1;
  int underlineColor = -1;
  int revision = 0;  // in the reader's RevisionTable; 0 for none
  int box = 0;       // in the reader's BoxWords; 0 for none
  CharAttributes direct;
  bool operator==(const CharState&) const = default;
};

struct State {
  CharState chars;
  // Shared with the enclosing group's until a word of the paragraph changes it: most groups change only the
  // character format, and a copy of the whole paragraph format for each of them costs more than their text.
  CopyOnWrite<ParagraphFormat> paragraph;
  int list = 0, listLevel = 0;  // \lsN and \ilvlN, reset with the paragraph's format
  int unicodeSkip = 1;
  // Which font \af names: the run's for single-byte text (\loch, \hich, or no word of a script at all), an
  // associated one after \rtlch or \dbch.
  bool rightToLeftRun = false, doubleByteRun = false;
  Destination destination = Destination::Normal;
  bool listText = false;  // inside \listtext or \pntext
  bool nestedRow = false;  // inside \*\nesttableprops
  bool continuesItem = false;  // the paragraph continues the numbered item before it (\pnlvlcont), until \pard
  std::size_t fields = 0;  // the fields open here
  std::size_t sharedBy = 0;  // the open groups inside this one that have changed nothing yet
};

// The character of \uN: negative N is the upper half of the 16-bit range; some writers give whole code points.
char32_t unicodeParameter(int value) {
  const std::int64_t c = value < 0 ? std::int64_t{value} + 65536 : value;
  return c >= 0 && c <= 0x10FFFF ? static_cast<char32_t>(c) : 0xFFFD;
}

}  // namespace

class Reader::Impl final : public TokenHandler {
 public:
  explicit Impl(Sink& sink) : sink_(sink), tokenizer_(*this) {}

  Status feed(std::string_view block) {
    if (status_ == Status::NotRtf || finished_) return status_;
    if (signatureSeen_ < kSignature.size()) {
      const std::size_t n = std::min(kSignature.size() - signatureSeen_, block.size());
      if (block.substr(0, n) != kSignature.substr(signatureSeen_, n)) return status_ = Status::NotRtf;
      signatureSeen_ += n;
      block.remove_prefix(n);
      if (signatureSeen_ < kSignature.size()) return status_;
      tokenizer_.feed(kSignature);
    }
    tokenizer_.feed(block);
    return status_;
  }

  Status finish() {
    if (finished_) return status_;
    finished_ = true;
    if (signatureSeen_ < kSignature.size()) status_ = Status::NotRtf;
    if (status_ == Status::NotRtf) return status_;
    const bool binaryCut = tokenizer_.insideBinary();
    tokenizer_.finish();
    // What a cut RTF file has by the time it ends: a group closed (the font table's, say) and some content.
    const bool broken = binaryCut || (!stack_.empty() && (groupsClosed_ == 0 || (sinkCalls_ == 0 && !paragraphOpen_)));
    // Truncated input: the groups still open end here, as if their braces had come.
    while (!stack_.empty()) groupClose();
    if (paragraphOpen_) endParagraph();
    flushText();
    flushKeptWords();
    if (broken) status_ = Status::Broken;
    return status_;
  }

  void groupOpen() override {
    endMultiByte();
    if (kept_.recording()) kept_.recorder().groupOpen();
    if (fields_.recording()) fields_.recorder().groupOpen();
    skipLeft_ = 0;
    starPending_ = false;
    atGroupStart_ = true;
    if (stack_.empty()) {
      if (ended_) return;
      stack_.emplace_back();
      sink_.fontTable({});  // until a table comes, the fonts kept RTF names are none: the default font
      sink_.colorTable({});
      defaultFontPending_ = true;  // a file without a font table still tells the page of its default font
    } else {
      ++stack_.back().sharedBy;
      // A style sheet's entries start from the defaults. A group inside an entry goes on with its name (some
      // writers put each \uN of it in a group of its own) and its words end with it.
      if (stack_.back().destination == Destination::StyleSheet) beginStyle(ownState());
    }
  }

  void groupClose() override {
    endMultiByte();
    if (kept_.recording()) kept_.recorder().groupClose();
    if (fields_.recording()) {
      fields_.recorder().groupClose();
      if (fields_.recorder().done()) fields_.endInstruction();
    }
    skipLeft_ = 0;
    starPending_ = false;
    atGroupStart_ = false;
    if (stack_.empty()) return;
    ++groupsClosed_;
    if (stack_.back().sharedBy > 0) {  // a group that changed nothing: its parent's state goes on unchanged
      --stack_.back().sharedBy;
      return;
    }
    // The commonest by far: a group of the body's text inside another, which nothing waits for the end of.
    const State& top = stack_.back();
    if (top.destination == Destination::Normal && !top.listText && stack_.size() > 1 && !kept_.recorder().done()) {
      stack_.pop_back();
      formatChecked_ = false;
      while (fields_.depth() > stack_.back().fields) endField();
      return;
    }
    closeOwnGroup();
  }

  // A group with a state of its own ends, with whatever waits for its end.
  [[gnu::noinline]] void closeOwnGroup() {
    const Destination left = stack_.back().destination;
    const bool leftListText = stack_.back().listText;
    if (stack_.size() == 1) {
      last_ = stack_.back();
      ended_ = true;
    }
    stack_.pop_back();
    formatChecked_ = false;
    const Destination now = stack_.empty() ? Destination::Normal : stack_.back().destination;
    if (left == Destination::Picture && now != Destination::Picture) emitPicture();
    if (kept_.recorder().done() && keptPicture_) emitKeptPicture(kept_.recorder().take());
    if (kept_.recorder().done() && notes_.open()) emitNote(kept_.recorder().take());
    if (left == Destination::FontTable && now != Destination::FontTable) {
      defaultFontPending_ = !contentSeen_;
      sink_.fontTable(fonts_.named());
    }
    if (left == Destination::ColorTable && now != Destination::ColorTable) sink_.colorTable(colors_.entries());
    if (left == Destination::StyleSheet && now != Destination::StyleSheet) {
      styleSheetPending_ = !contentSeen_;
      beginInStyleZero();
    }
    if (leftListText && (stack_.empty() || !stack_.back().listText)) endListText();
    if (kept_.recorder().done() && numberingGroup_) endNumberingGroup(kept_.recorder().take());
    if (kept_.recorder().done() && listTables_) endListTables(kept_.recorder().take());
    if (kept_.recorder().done()) emitKept(kept_.recorder().take());
    while (fields_.depth() > (stack_.empty() ? 0 : stack_.back().fields)) endField();
  }

  // The commonest tokens by far, \uN with its fallback and runs of text, take a short way when nothing records
  // them; the long ways stay out of line, so the short ones cost no more than they do.
  void controlWord(std::string_view name, bool hasParameter, int parameter) override {
    if (name.size() == 1 && name[0] == 'u' && !starPending_ && !kept_.recording() && !fields_.recording() &&
        !textDecoder_.pending() && !nameDecoder_.pending() && !stack_.empty() &&
        stack_.back().destination == Destination::Normal) {
      skipLeft_ = 0;
      atGroupStart_ = false;
      appendUnicode(hasParameter ? parameter : 0, stack_.back().unicodeSkip);
      return;
    }
    anyControlWord(name, hasParameter, parameter);
  }

  void hexBytes(std::string_view bytes) override {
    if (kept_.recording() || fields_.recording() || stack_.empty() || stack_.back().destination != Destination::Normal)
      return anyHexBytes(bytes);
    starPending_ = false;
    atGroupStart_ = false;
    skipFallback(bytes);
    if (bytes.empty()) return;
    const char16_t* half = currentUpperHalf(stack_.back());
    if (textDecoder_.singleByte())
      appendDecoded(half, bytes);
    else
      appendMultiByte(bytes);
  }

  void text(std::string_view bytes) override {
    if (kept_.recording() || fields_.recording() || stack_.empty() || stack_.back().destination != Destination::Normal)
      return anyText(bytes);
    starPending_ = false;
    atGroupStart_ = false;
    skipFallback(bytes);
    if (!bytes.empty()) appendBytes(stack_.back(), bytes);
  }

  [[gnu::noinline]] void anyControlWord(std::string_view name, bool hasParameter, int parameter) {
    endMultiByte();
    if (kept_.recording()) kept_.recorder().controlWord(name, hasParameter, parameter);
    if (fields_.recording()) fields_.recorder().controlWord(name, hasParameter, parameter);
    skipLeft_ = 0;
    const bool star = starPending_;
    starPending_ = false;
    atGroupStart_ = false;
    if (stack_.empty()) return;
    if (stack_.back().destination == Destination::Skip) return;
    if (name.size() == 1 && name[0] == 'u' && stack_.back().destination == Destination::Normal && !star) {
      appendUnicode(hasParameter ? parameter : 0, stack_.back().unicodeSkip);  // the commonest word by far
      return;
    }
    State& state = ownState();
    const ControlWord* word = ControlWord::find(name);
    // Character formatting in the body, the commonest words after \u, is none of the words that the checks
    // below look for (they open, keep or record groups).
    if (word && state.destination == Destination::Normal && FormatWords::isCharacterWord(word->action)) {
      const int value = wordValue(*word, hasParameter, parameter);
      const bool on = wordOn(*word, hasParameter, parameter);
      if (!formatWord(state, word->action, value, on)) normalWord(state, word->action, value, on);  // \plain
      return;
    }
    if (state.destination == Destination::Normal && !kept_.recording() && stack_.size() > 1 &&
        ((star && !word) || (word && (word->action == Action::Keep || word->action == Action::Note)))) {
      flushKeptWords();
      kept_.startGroup(star, name, hasParameter, parameter);
      state.destination = Destination::Skip;
      if (word && word->action == Action::Note) beginNote(state);
      return;
    }
    if (!word) {
      if (star) state.destination = Destination::Skip;  // a destination we do not know
      return;
    }
    if (state.destination == Destination::Normal && !kept_.recording() &&
        (word->action == Action::ListTable || word->action == Action::ListOverrideTable ||
         word->action == Action::Numbering || word->action == Action::NumberingLevels)) {
      flushKeptWords();
      kept_.startGroup(star, name, hasParameter, parameter);
      numberingGroup_ = word->action == Action::Numbering;
      listTables_ = word->action == Action::ListTable || word->action == Action::ListOverrideTable;
    }
    if (state.destination == Destination::Normal && !kept_.recording() &&
        (word->action == Action::Picture || word->action == Action::PictureGroup || word->action == Action::Object)) {
      flushKeptWords();
      kept_.startGroup(star, name, hasParameter, parameter);
      keptPicture_ = true;
      shown_ = PictureData{};
      object_ = ObjectSize{};
    }
    if (word->action == Action::FieldInstruction) {
      if (state.destination == Destination::Normal && fields_.wantsInstruction()) {
        fields_.beginInstruction(star);
        state.destination = Destination::FieldInstruction;
      } else {
        state.destination = Destination::Skip;
      }
      return;
    }
    if (state.destination == Destination::FieldInstruction) {
      if (word->action == Action::Unicode) {
        std::string utf8;
        Utf8::append(utf8, unicodeParameter(hasParameter ? parameter : 0));
        fields_.appendInstructionText(utf8);
        skipLeft_ = state.unicodeSkip;
      }
      return;
    }
    if (word->action == Action::ParagraphWord) {
      if (state.destination == Destination::Normal) appendParagraphWord(state.paragraph.edit().keptWords, name, hasParameter, parameter);
      return;
    }
    if (word->action == Action::KeepWord || NoteReader::isNumberingWord(word->action)) {
      if (state.destination != Destination::Normal) return;
      notes_.numberingWord(word->action, word->kind == Kind::Value && hasParameter ? parameter : word->defaultParameter);
      if (kept_.collectingWords()) kept_.word(name, hasParameter, parameter);
      return;
    }
    // \tsN in the body is its row's table style (in the style sheet it numbers one), kept with the row too.
    if (TableRow::isKeptWord(word->action) ||
        (word->action == Action::TableStyle && state.destination == Destination::Normal)) {
      if (state.destination == Destination::Normal)
        rowAt(rowDepth(state)).keepWord(word->action, name, hasParameter, parameter);
      return;
    }
    const int value = wordValue(*word, hasParameter, parameter);
    const bool on = wordOn(*word, hasParameter, parameter);
    switch (state.destination) {
      case Destination::Normal:
        if (word->action == Action::TextWord) keepTextWord(name);
        else normalWord(state, word->action, value, on);
        break;
      case Destination::FontTable: fontTableWord(state, word->action, value); break;
      case Destination::FontAlternative:
        if (word->action == Action::Unicode) {
          fonts_.appendToAlternative(unicodeParameter(value));
          skipLeft_ = state.unicodeSkip;
        }
        [[fallthrough]];
      case Destination::FontPanose:
        if (word->action == Action::Skip) state.destination = Destination::Skip;
        break;
      case Destination::ColorTable: colorTableWord(word->action, value); break;
      case Destination::StyleEntry: styleWord(state, word->action, value, on); break;
      case Destination::StyleSheet:
        if (word->action == Action::Skip) state.destination = Destination::Skip;
        break;
      case Destination::Picture: pictureWord(state, word->action, value); break;
      case Destination::UnicodeAlternatives:
        if (word->action == Action::UnicodeText) state.destination = Destination::Normal;
        break;
      case Destination::ListTable: listTableWord(state, word->action, value); break;
      case Destination::ListOverrideTable: listOverrideWord(state, word->action, value); break;
      case Destination::LevelText: levelTextWord(state, word->action, value); break;
      case Destination::Object: objectWord(state, word->action, value); break;
      case Destination::Numbering:
      case Destination::NumberingText: numberingWord(state, word->action, word->name, value); break;
      case Destination::ObjectResult:
        if (word->action == Action::Picture) {
          picture_ = PictureData{};
          state.destination = Destination::Picture;
        }
        break;
      case Destination::Note: noteWord(state, *word, value); break;
      case Destination::FieldInstruction:
      case Destination::Skip: break;
    }
  }

  // The value a word acts with: its parameter, or its row's default for a toggle, a flag or a word without one.
  static int wordValue(const ControlWord& word, bool hasParameter, int parameter) {
    return hasParameter && word.kind != Kind::Toggle && word.kind != Kind::Flag ? parameter : word.defaultParameter;
  }
  static bool wordOn(const ControlWord& word, bool hasParameter, int parameter) {
    return word.kind != Kind::Toggle || !hasParameter || parameter != 0;
  }

  void controlSymbol(char symbol) override {
    endMultiByte();
    if (kept_.recording()) kept_.recorder().controlSymbol(symbol);
    if (fields_.recording()) fields_.recorder().controlSymbol(symbol);
    skipLeft_ = 0;
    // \* marks the group it opens as one to skip unless its word is known; elsewhere it means nothing.
    if (symbol == '*') {
      starPending_ = atGroupStart_;
      return;
    }
    starPending_ = false;
    atGroupStart_ = false;
    if (stack_.empty()) return;
    const Destination destination = stack_.back().destination;
    if (destination == Destination::FieldInstruction) {
      if (symbol == '\\' || symbol == '{' || symbol == '}') fields_.appendInstructionText(std::string_view(&symbol, 1));
      return;
    }
    if (destination != Destination::Normal && destination != Destination::FontTable &&
        destination != Destination::FontAlternative && destination != Destination::StyleEntry &&
        destination != Destination::Note)
      return;
    char32_t c = 0;
    switch (symbol) {
      case '\\':
      case '{':
      case '}': c = static_cast<unsigned char>(symbol); break;
      case '~': c = 0x00A0; break;
      case '-': c = 0x00AD; break;
      case '_': c = 0x2011; break;
      default: return;
    }
    if (destination == Destination::Normal) {
      appendCodePoint(c);
    } else if (destination == Destination::FontTable) {
      fonts_.appendToName(c);
    } else if (destination == Destination::StyleEntry) {
      styles_.appendToName(c);  // the writer escapes \, { and } in a style's name
    } else if (destination == Destination::Note) {
      notes_.append(c);
    } else {
      fonts_.appendToAlternative(c);
    }
  }

  [[gnu::noinline]] void anyHexBytes(std::string_view bytes) {
    if (kept_.recording()) kept_.recorder().hexBytes(bytes);
    if (fields_.recording()) fields_.recorder().hexBytes(bytes);
    starPending_ = false;
    atGroupStart_ = false;
    skipFallback(bytes);
    if (stack_.empty() || bytes.empty()) return;
    const State& state = stack_.back();
    if (state.destination == Destination::Normal) {
      const char16_t* half = currentUpperHalf(state);
      if (textDecoder_.singleByte())
        appendDecoded(half, bytes);
      else
        appendMultiByte(bytes);
    } else if (state.destination == Destination::FontTable) {
      fontTableText(bytes, NameEnd::Literal);
    } else if (state.destination == Destination::FontAlternative) {
      fontAlternativeText(bytes);
    } else if (state.destination == Destination::StyleEntry) {
      styleText(stack_.back(), bytes, NameEnd::Literal);
    } else if (state.destination == Destination::LevelText) {
      levelText(state, bytes);
    } else if (state.destination == Destination::FieldInstruction) {
      fieldInstructionText(state, bytes);
    } else if (state.destination == Destination::Note) {
      noteText(state, bytes);
    } else if (state.destination == Destination::NumberingText) {
      numberingText(bytes);
    }
  }

  [[gnu::noinline]] void anyText(std::string_view bytes) {
    if (kept_.recording()) kept_.recorder().text(bytes);
    if (fields_.recording()) fields_.recorder().text(bytes);
    starPending_ = false;
    atGroupStart_ = false;
    skipFallback(bytes);
    if (stack_.empty() || bytes.empty()) return;
    const State& state = stack_.back();
    switch (state.destination) {
      case Destination::Normal:
        appendBytes(state, bytes);
        break;
      case Destination::FontTable: fontTableText(bytes, NameEnd::Semicolon); break;
      case Destination::FontAlternative: fontAlternativeText(bytes); break;
      case Destination::FontPanose: fonts_.appendToPanose(bytes); break;
      case Destination::StyleEntry: styleText(stack_.back(), bytes, NameEnd::Semicolon); break;
      case Destination::ColorTable:
        for (char byte : bytes)
          if (byte == ';') colors_.endEntry();
        break;
      case Destination::Picture: picture_.appendHex(bytes); break;
      case Destination::LevelText: levelText(state, bytes); break;
      case Destination::FieldInstruction: fieldInstructionText(state, bytes); break;
      case Destination::Note: noteText(state, bytes); break;
      case Destination::NumberingText: numberingText(bytes); break;
      default: break;
    }
  }

  // Drops what is left of the fallback of the last \uN from `bytes`; each byte, and each \'xx, is one.
  void skipFallback(std::string_view& bytes) {
    if (skipLeft_ <= 0) return;
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(skipLeft_), bytes.size());
    bytes.remove_prefix(n);
    skipLeft_ -= static_cast<int>(n);
  }

  void binary(std::string_view bytes) override {
    atGroupStart_ = false;
    if (kept_.recording()) kept_.recorder().binary(bytes);
    if (fields_.recording()) fields_.recorder().binary(bytes);
    if (!stack_.empty() && stack_.back().destination == Destination::Picture) picture_.appendBinary(bytes);
  }

 private:
  // --- the body

  // The words of character and paragraph formatting, in the body and in style sheet entries alike. Inlined
  // into its two callers, as a call for every word would cost more than most words' work.
  [[gnu::always_inline]] bool formatWord(State& state, Action action, int value, bool on) {
    CharState& chars = state.chars;
    if (FormatWords::applyCharacter(chars.direct, action, value, on)) {
      formatChecked_ = false;
      return true;
    }
    switch (action) {
      case Action::Font: chars.font = value; break;
      case Action::AssociatedFont:
        if (state.rightToLeftRun || state.doubleByteRun) return true;
        chars.font = value;
        break;
      case Action::RightToLeftRun: state.rightToLeftRun = true; return true;
      case Action::LeftToRightRun: state.rightToLeftRun = false; return true;
      case Action::SingleByteRun: state.rightToLeftRun = state.doubleByteRun = false; return true;
      case Action::DoubleByteRun: state.doubleByteRun = true; return true;
      case Action::Color: chars.color = value; break;
      case Action::UnderlineColor: chars.underlineColor = value; break;
      case Action::Background: chars.background = value; break;
      case Action::Shading:
      case Action::OldShading: {
        // One shading for both words: the one word's end leaves what the other gives.
        const std::uint8_t bit = action == Action::Shading ? 1 : 2;
        std::uint8_t& words = chars.direct.shadingWords;
        words = value > 0 ? words | bit : words & ~bit;
        if (value > 0 || words == 0) chars.shading = value;
        break;
      }
      case Action::Inserted:
      case Action::Deleted:
      case Action::RevisionAuthor:
      case Action::RevisionDate:
      case Action::DeletionAuthor:
      case Action::DeletionDate:
      case Action::FormatAuthor:
      case Action::FormatDate: chars.revision = revisions_.apply(chars.revision, action, value, on); break;
      // The border words after a row's or a cell's side word are the row's.
      case Action::CellBorder:
      case Action::RowBorder: boxes_.tableSide(); return false;
      // The border words after a paragraph's or a run's side word are its own.
      case Action::BorderKind:
      case Action::BorderWidth:
      case Action::BorderColor:
      case Action::BorderSpace:
      case Action::BorderShadow:
      case Action::ParagraphBorder:
      case Action::ParagraphBox:
      case Action::ParagraphBackground:
      case Action::ParagraphPatternColor:
      case Action::ParagraphShadingPercent:
      case Action::ParagraphPattern:
      case Action::CharacterBorder:
      case Action::CharacterPatternColor:
      case Action::CharacterShadingPercent:
      case Action::CharacterPattern:
        if (!boxWord(state, action, value)) return false;
        break;
      default: return FormatWords::isParagraphWord(action) &&
                      FormatWords::applyParagraph(state.paragraph.edit(), pendingTab_, action, value);
    }
    formatChecked_ = false;
    return true;
  }

  // Out of the way of the words that come often: few paragraphs and runs have borders or shading.
  [[gnu::noinline]] bool boxWord(State& state, Action action, int value) {
    if (BoxWords::isBorderWord(action) && !boxes_.describesBorder()) return false;
    if (boxes_.isCharacterWord(action)) boxes_.characterWord(state.chars.box, action, value, colors_);
    else boxes_.paragraphWord(state.paragraph.edit(), action, value, colors_);
    return true;
  }

  void normalWord(State& state, Action action, int value, bool on) {
    CharState& chars = state.chars;
    if (formatWord(state, action, value, on)) return;
    // Each depth of nested tables has a row definition of its own.
    if (TableRow::isRowWord(action) && rowAt(rowDepth(state)).word(action, value)) return;
    switch (action) {
      case Action::Rtf:
      case Action::Ansi: setAnsiCodePage(1252); break;
      case Action::Mac: setAnsiCodePage(10000); break;
      case Action::Pc: setAnsiCodePage(437); break;
      case Action::Pca: setAnsiCodePage(850); break;
      case Action::AnsiCodePage: setAnsiCodePage(value); break;
      case Action::DefaultFont:
        defaultFont_ = value;
        ++defaultFontVersion_;
        break;
      case Action::UnicodeSkip: state.unicodeSkip = std::clamp(value, 0, kMaxUnicodeSkip); break;
      case Action::Unicode: appendUnicode(value, state.unicodeSkip); break;

      case Action::Plain:
        chars = styleChars(state.paragraph->style);
        formatChecked_ = false;
        break;
      case Action::Style: applyStyle(state, value); break;

      case Action::Pard:
        flushKeptWords();
        kept_.stopWords();
        state.paragraph.assign(styleParagraph(0));
        pendingTab_ = TabStop{};
        state.list = state.listLevel = 0;
        state.continuesItem = false;
        break;
      case Action::ListNumber: state.list = value; break;
      case Action::ListLevelNumber: state.listLevel = value; break;
      case Action::InTable:
        if (state.paragraph->tableDepth < 1) state.paragraph.edit().tableDepth = 1;
        break;
      case Action::TableDepth: state.paragraph.edit().tableDepth = std::clamp(value, 0, kMaxTableDepth); break;
      case Action::NestedRowProperties: state.nestedRow = true; break;

      case Action::Par: endParagraph(); break;
      case Action::Section:
        if (paragraphOpen_) endParagraph();
        flushKeptWords();
        kept_.startSection();
        break;
      // The document has no page breaks of its own: the next paragraph starts a page (\pagebb), as other
      // readers show both. In a cell, where word processors break no page and no paragraph, it is kept where
      // it stands.
      case Action::Page:
        if (state.paragraph->tableDepth > 0 && (paragraphOpen_ || (rowsStarted_ & 2u) != 0)) {
          emitKept("\\page ");
          break;
        }
        if (paragraphOpen_) endParagraph();
        pageBreakPending_ = true;
        break;
      case Action::Line: lineBreak(); break;
      case Action::Cell: endCell(1); break;
      case Action::NestedCell: endCell(std::max(state.paragraph->tableDepth, 2)); break;
      case Action::Row: endRow(1); break;
      case Action::NestedRow: endRow(std::max(state.paragraph->tableDepth, 2)); break;
      case Action::Character:
        appendCodePoint(static_cast<char32_t>(value));
        break;

      case Action::FontTable: state.destination = Destination::FontTable; break;
      case Action::ColorTable:
        state.destination = Destination::ColorTable;
        colors_.clear();
        break;
      case Action::Picture:
        picture_ = PictureData{};
        state.destination = Destination::Picture;
        break;
      case Action::Object:
        state.destination = Destination::Object;
        object_.kept = true;
        break;
      // Only its picture counts: anything else in it would be written twice, as text and in the kept group.
      case Action::PictureGroup: state.destination = Destination::ObjectResult; break;
      case Action::Skip: state.destination = Destination::Skip; break;
      case Action::StyleSheet: state.destination = Destination::StyleSheet; break;
      case Action::UnicodeAlternatives: state.destination = Destination::UnicodeAlternatives; break;
      case Action::ListTable: state.destination = Destination::ListTable; break;
      case Action::ListOverrideTable: state.destination = Destination::ListOverrideTable; break;
      case Action::ListText:
        // Where a list table or the paragraph's numbering numbers the items, the label that readers without
        // lists show is no text.
        if (lists_.empty() && !state.paragraph->list.group) beginListText(state);
        else state.destination = Destination::Skip;
        break;
      case Action::Numbering:
        state.destination = Destination::Numbering;
        numbering_.beginParagraphGroup();
        break;
      case Action::NumberingLevels:
        state.destination = Destination::Numbering;
        numbering_.beginSectionLevel(value);
        break;
      case Action::Field:
        ++state.fields;
        fields_.open();
        break;
      case Action::FieldResult: beginFieldResult(); break;
      case Action::NoteMark: notes_.markAt(place(), format(chars)); break;
      case Action::UnicodeText: break;
      default: break;
    }
  }

  const State& current() const { return stack_.empty() ? last_ : stack_.back(); }

  // The innermost group's state, to change: a group that shares its parent's gets a copy of its own first.
  // Every word asks for it, and most find the state their own already: the copy stays out of line.
  State& ownState() {
    State& top = stack_.back();
    if (top.sharedBy == 0 || stack_.size() >= kMaxOwnStates) return top;
    return copyState();
  }

  [[gnu::noinline]] State& copyState() {
    --stack_.back().sharedBy;
    stack_.push_back(stack_.back());  // copied in place: a state is large
    stack_.back().sharedBy = 0;
    return stack_.back();
  }

  // Makes the pending text's format the current one, handing text of another format to the sink first.
  void beginText() {
    if (formatChecked_) return;
    const CharState& chars = current().chars;
    if (!text_.empty() && !(chars == textChars_)) flushText();
    textChars_ = chars;
    formatChecked_ = true;
  }

  void appendCodePoint(char32_t c) {
    if (formatChecked_ && paragraphOpen_ && !highSurrogate_ && c >= 0x80 && c < 0x800 &&
        text_.size() < kTextFlushSize) {
      // The common case of a Cyrillic, Greek or Latin letter, in one go.
      const char bytes[2] = {static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F))};
      text_.append(bytes, 2);
      return;
    }
    anyCodePoint(c);
  }

  [[gnu::noinline]] void anyCodePoint(char32_t c) {
    if (c >= 0xDC00 && c <= 0xDFFF && highSurrogate_) {
      c = 0x10000 + ((highSurrogate_ - 0xD800) << 10) + (c - 0xDC00);
      highSurrogate_ = 0;
    } else {
      dropHighSurrogate();
      if (c >= 0xD800 && c <= 0xDBFF) {
        highSurrogate_ = c;
        return;
      }
    }
    if (c == '\r' || c == '\n') return;  // as \u10 or \'0a: line ends are never text, in RTF as in the sink
    if (!paragraphOpen_) openParagraph();
    beginText();
    Utf8::append(text_, c);
    if (text_.size() >= kTextFlushSize) flushText();
  }

  // Bytes of a code page, the bulk of them (letters of two bytes in UTF-8) decoded straight into the text.
  void appendDecoded(const char16_t* half, std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size() && (!formatChecked_ || !paragraphOpen_ || highSurrogate_)) {
      const char32_t c = CodePage::decode(half, static_cast<unsigned char>(bytes[i++]));
      if (paragraphOpen_ && !highSurrogate_ && c >= 0x80 && c < 0x800) {
        // The first letter of a run in a format of its own, as each word of heavily formatted Cyrillic text
        // comes: what anyCodePoint does for it, without the cases it cannot be.
        beginText();
        const char letter[2] = {static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F))};
        text_.append(letter, 2);
        if (text_.size() >= kTextFlushSize) flushText();
      } else {
        appendCodePoint(c);
      }
    }
    char buffer[256];
    std::size_t used = 0;
    for (; i < bytes.size(); ++i) {
      const char32_t c = CodePage::decode(half, static_cast<unsigned char>(bytes[i]));
      if (c >= 0x80 && c < 0x800 && used + 2 <= sizeof buffer) {
        buffer[used++] = static_cast<char>(0xC0 | (c >> 6));
        buffer[used++] = static_cast<char>(0x80 | (c & 0x3F));
      } else {
        text_.append(buffer, used);
        used = 0;
        appendCodePoint(c);
      }
    }
    text_.append(buffer, used);
    if (text_.size() >= kTextFlushSize) flushText();
  }

  void dropHighSurrogate() {
    if (!highSurrogate_) return;
    highSurrogate_ = 0;
    appendCodePoint(0xFFFD);
  }

  void appendUnicode(int value, int skip) {
    char32_t c = unicodeParameter(value);
    if (c >= 0xF000 && c <= 0xF0FF && current().listText) c = labelSymbol(c);
    appendCodePoint(c);
    skipLeft_ = skip;
  }

  // A label's symbol-font character, which writers give in the private use area (U+F0xx for byte xx of the
  // font): the character it shows, and a bullet for a symbol that has no character of its own.
  static char32_t labelSymbol(char32_t c) {
    const char32_t shown = CodePage::decode(CodePage::upperHalf(CodePage::kSymbol), static_cast<unsigned char>(c & 0xFF));
    return shown == 0xFFFD ? char32_t{0x2022} : shown;
  }

  // Bytes of a double-byte page or UTF-8, whose characters may span calls, or of a symbol font.
  void appendMultiByte(std::string_view bytes) {
    if (textDecoder_.codePage() == CodePage::kSymbol && current().listText)
      return textDecoder_.decode(bytes, [this](char32_t c) { appendCodePoint(labelSymbol(c)); });
    textDecoder_.decode(bytes, [this](char32_t c) { appendCodePoint(c); });
  }

  // A control word or a group's edge ends a character whose bytes are not all there.
  void endMultiByte() {
    if (textDecoder_.pending()) {
      const bool note = !stack_.empty() && stack_.back().destination == Destination::Note;
      textDecoder_.end([this, note](char32_t c) { note ? notes_.append(c) : appendCodePoint(c); });
    }
    if (nameDecoder_.pending()) nameDecoder_.end([this](char32_t c) { fonts_.appendToName(c); });
  }

  void appendBytes(const State& state, std::string_view bytes) {
    const char16_t* half = currentUpperHalf(state);
    if (!textDecoder_.singleByte()) return appendMultiByte(bytes);
    dropHighSurrogate();
    if (!paragraphOpen_) openParagraph();
    beginText();
    std::size_t pos = 0;
    while (pos < bytes.size()) {
      std::size_t end = pos;
      while (end < bytes.size() && static_cast<unsigned char>(bytes[end]) < 0x80) ++end;
      if (end - pos == 1)
        text_.push_back(bytes[pos]);  // the space between words in their own groups: no call for one byte
      else
        text_.append(bytes.substr(pos, end - pos));
      if (end < bytes.size()) {
        Utf8::append(text_, CodePage::decode(half, static_cast<unsigned char>(bytes[end])));
        ++end;
      }
      pos = end;
    }
    if (text_.size() >= kTextFlushSize) flushText();
  }

  void flushText() {
    if (text_.empty()) return;
    announceDefaultFont();
    sink_.text(text_, cachedFormat(textChars_));
    text_.clear();
    ++sinkCalls_;
  }

  // --- lists

  // The first content of a paragraph. A list item's label is no text of it: the sink numbers its lists.
  void openParagraph() {
    flushKeptWords();
    kept_.stopWords();
    paragraphOpen_ = true;
  }

  void beginListText(State& state) {
    flushText();
    state.listText = true;
    sinkCallsAtListText_ = sinkCalls_;
    openBeforeListText_ = paragraphOpen_;
  }

  // A \listtext of nothing but blanks, as some writers give numbered items, does not count as a label;
  // one that made the sink do anything does.
  void endListText() {
    const bool blank =
        sinkCalls_ == sinkCallsAtListText_ && text_.find_first_not_of(" \t\xc2\xa0") == std::string::npos;
    if (!blank) {
      listTextShown_ = true;
      labelEnd_ = text_.size();
      return;
    }
    text_.clear();
    paragraphOpen_ = openBeforeListText_;
  }

  // A label shown as text is none after all when the paragraph's numbering follows it before anything else.
  void dropShownLabel() {
    if (!listTextShown_ || sinkCalls_ != sinkCallsAtListText_ || text_.size() != labelEnd_) return;
    text_.clear();
    paragraphOpen_ = openBeforeListText_;
    listTextShown_ = false;
  }

  // --- the older paragraph numbering

  void numberingWord(State& state, Action action, std::string_view name, int value) {
    switch (action) {
      case Action::NumberingLevel: numbering_.setKind(value); break;
      case Action::NumberingFormat: numbering_.setFormat(value); break;
      case Action::NumberingStart: numbering_.setStart(value); break;
      case Action::NumberingFont: numbering_.setFont(value, name); break;
      case Action::NumberingBefore:
      case Action::NumberingAfter:
        numbering_.beginText(action == Action::NumberingBefore);
        state.destination = Destination::NumberingText;
        break;
      case Action::Unicode:
        if (state.destination == Destination::NumberingText) numbering_.appendText(unicodeParameter(value));
        skipLeft_ = state.unicodeSkip;
        break;
      case Action::UnicodeSkip: state.unicodeSkip = std::clamp(value, 0, kMaxUnicodeSkip); break;
      case Action::Skip: state.destination = Destination::Skip; break;
      default: break;
    }
  }

  // In the code page of the group's font, which a save writes first in the group, or else of the default font:
  // where the group stands in a saved file, another font may be current than where it stood.
  void numberingText(std::string_view bytes) {
    int font = numbering_.groupFont();
    if (font < 0 || !fonts_.name(font)) font = defaultFont_;
    const char16_t* half = CodePage::upperHalf(fonts_.codePage(font, ansiCodePage_));
    for (char byte : bytes) numbering_.appendText(CodePage::decode(half, static_cast<unsigned char>(byte)));
  }

  // A paragraph's {\*\pn ...} makes it a list item, with the group to write back; one that only continues
  // the item before it, or one in a document whose list table numbers the lists, stays where it was as it came;
  // a continuing paragraph leaves its item's list open for the items after it.
  void endNumberingGroup(std::string group) {
    numberingGroup_ = false;
    if (stack_.empty()) return;
    if (numbering_.continued() || !lists_.empty()) {
      if (numbering_.continued()) ownState().continuesItem = true;
      emitKept(group);
      return;
    }
    dropShownLabel();
    Font font;
    if (numbering_.font() >= 0) {
      if (const std::string* fontName = fonts_.name(numbering_.font())) font = {*fontName, *fonts_.traits(numbering_.font())};
    }
    ownState().paragraph.edit().list = numbering_.item(std::move(group), std::move(font));
  }

  void listTableWord(State& state, Action action, int value) {
    switch (action) {
      case Action::List: lists_.beginList(); break;
      case Action::ListId: lists_.setListId(value); break;
      case Action::ListLevel: lists_.beginLevel(); break;
      case Action::LevelFormat: lists_.setLevelFormat(value); break;
      case Action::LevelStart: lists_.setLevelStart(value); break;
      case Action::LeftIndent: lists_.setLevelLeftIndent(value); break;
      case Action::FirstLineIndent: lists_.setLevelFirstLineIndent(value); break;
      case Action::LevelText: state.destination = Destination::LevelText; break;
      case Action::Skip: state.destination = Destination::Skip; break;
      default: break;
    }
  }

  void listOverrideWord(State& state, Action action, int value) {
    switch (action) {
      case Action::ListOverride: lists_.beginOverride(); break;
      case Action::ListId: lists_.setOverrideListId(value); break;
      case Action::ListNumber: lists_.setOverrideNumber(value); break;
      case Action::LevelText:
      case Action::Skip: state.destination = Destination::Skip; break;
      default: break;
    }
  }

  void levelTextWord(State& state, Action action, int value) {
    if (action == Action::Unicode) {
      lists_.appendLevelText(unicodeParameter(value));
      skipLeft_ = state.unicodeSkip;
    } else if (action == Action::UnicodeSkip) {
      state.unicodeSkip = std::clamp(value, 0, kMaxUnicodeSkip);
    } else if (action == Action::Skip) {
      state.destination = Destination::Skip;
    }
  }

  // Level text bytes; those below 0x20 are the length and the number places, not characters of a page.
  void levelText(const State& state, std::string_view bytes) {
    const char16_t* half = currentUpperHalf(state);
    for (char byte : bytes) {
      const auto b = static_cast<unsigned char>(byte);
      if (b == ';') {
        ownState().destination = Destination::Skip;  // what follows the text's end is no part of it
        return;
      }
      lists_.appendLevelText(CodePage::decode(half, b));
    }
  }

  // The fields that most often tell formats apart, folded into a word: only an entry with the same word needs
  // the full comparison. (A field left out costs a comparison, never a wrong format.)
  static std::uint32_t formatKey(const CharState& chars) {
    const CharAttributes& a = chars.direct;
    return static_cast<std::uint32_t>(chars.font) ^ static_cast<std::uint32_t>(chars.color) << 5 ^
           static_cast<std::uint32_t>(chars.background) << 10 ^ static_cast<std::uint32_t>(a.sizeHalfPoints) << 15 ^
           static_cast<std::uint32_t>(a.underline) << 22 ^ static_cast<std::uint32_t>(a.verticalAlign) << 26 ^
           static_cast<std::uint32_t>(a.bold) << 29 ^ static_cast<std::uint32_t>(a.italic) << 30 ^
           static_cast<std::uint32_t>(a.strike) << 31;
  }

  // Heavily formatted text switches among a few formats; resolving each against the tables once saves time.
  // A format's key picks a set of two entries, so that finding it costs one comparison or two; the entries
  // resolved before the tables last changed count as empty.
  const CharFormat& cachedFormat(const CharState& chars) {
    const long long version = fonts_.version() + colors_.version() + defaultFontVersion_;
    const std::uint32_t key = formatKey(chars);
    FormatSet& set = formatSets_[(key * 2654435761u) >> (32 - kFormatSetBits)];
    for (int way = 0; way < 2; ++way) {
      if (set.version[way] == version && set.key[way] == key && set.entry[way].chars == chars) {
        set.older = 1 - way;
        return set.entry[way].format;
      }
    }
    const int way = set.older;
    set.older = 1 - way;
    set.version[way] = version;
    set.key[way] = key;
    set.entry[way] = {chars, format(chars)};
    return set.entry[way].format;
  }

  void endParagraph() {
    endKeptWords();
    dropHighSurrogate();
    flushText();
    const State& state = current();
    announceDefaultFont();
    if (state.paragraph->tableDepth > 0) startRows(state.paragraph->tableDepth);
    const bool listed = state.list > 0 || state.paragraph->list.group;
    if (!listed && !state.continuesItem) numbering_.paragraphEnd({});
    if (!listed && !pageBreakPending_) {
      sink_.paragraphEnd(*state.paragraph, format(state.chars));
    } else {
      ParagraphFormat paragraph = listed ? listParagraph(state) : *state.paragraph;
      if (pageBreakPending_) addPageBreak(paragraph);
      sink_.paragraphEnd(paragraph, format(state.chars));
    }
    pageBreakPending_ = false;
    ++sinkCalls_;
    paragraphOpen_ = false;
    listTextShown_ = false;
  }

  // The paragraph's format with its place in its list; the few list items pay for the copy.
  ParagraphFormat listParagraph(const State& state) {
    ParagraphFormat paragraph = *state.paragraph;
    if (state.list > 0) {
      paragraph.list = lists_.item(state.list, state.listLevel);
      numbering_.paragraphEnd({});
    } else {
      numbering_.completeFromSection(paragraph.list);
      paragraph.list.number = numbering_.paragraphEnd(paragraph.list);
    }
    return paragraph;
  }

  // \cell ends a cell of the outermost table, \nestcell one of the table at the paragraph's depth.
  void endCell(int depth) {
    pageBreakPending_ = false;  // no page break in a cell
    endKeptWords();
    dropHighSurrogate();
    flushText();
    announceDefaultFont();
    startRows(depth);
    const State& state = current();
    if (state.list > 0 || state.paragraph->list.group || state.paragraph->tableDepth != depth) {
      ParagraphFormat paragraph = listParagraph(state);
      paragraph.tableDepth = depth;
      sink_.cellEnd(paragraph);
    } else {
      if (!state.continuesItem) numbering_.paragraphEnd({});
      sink_.cellEnd(*state.paragraph);
    }
    ++sinkCalls_;
    paragraphOpen_ = false;
    listTextShown_ = false;
  }

  void endRow(int depth) {
    endKeptWords();
    flushText();
    announceDefaultFont();
    if (const TableRow& row = rowAt(depth); !row.empty()) sink_.rowDefinition(row.format(colors_));
    sink_.rowEnd(depth);
    ++sinkCalls_;
    rowsStarted_ &= (1u << depth) - 1;  // this row's and those of the tables inside it
  }

  // The rows a paragraph at `depth` stands in begin with it, unless they have begun already.
  void startRows(int depth) {
    for (int d = 1; d <= depth; ++d) {
      if (rowsStarted_ & (1u << d)) continue;
      rowsStarted_ |= 1u << d;
      if (const TableRow& row = rowAt(d); !row.empty()) sink_.rowStart(row.format(colors_), d);
    }
  }

  // The depth whose row definition the row words describe: a nested table's stand in \*\nesttableprops.
  static int rowDepth(const State& state) {
    return std::max(state.paragraph->tableDepth, state.nestedRow ? 2 : 1);
  }

  TableRow& rowAt(int depth) {
    if (depth <= 1) return row_;
    const std::size_t index = static_cast<std::size_t>(depth - 2);
    if (index >= nestedRows_.size()) nestedRows_.resize(index + 1);
    return nestedRows_[index];
  }

  void lineBreak() {
    dropHighSurrogate();
    if (!paragraphOpen_) openParagraph();
    flushText();
    announceDefaultFont();
    sink_.lineBreak(format(current().chars));
    ++sinkCalls_;
  }

  CharFormat format(const CharState& chars) const {
    CharFormat f;
    static_cast<CharAttributes&>(f) = chars.direct;
    const int font = chars.font < 0 ? defaultFont_ : chars.font;
    if (font != defaultFont_) {
      if (const std::string* name = fonts_.name(font)) {
        f.fontFamily = *name;
        f.fontTraits = *fonts_.traits(font);
      }
    }
    f.color = colors_.foreground(chars.color);
    f.underlineColor = colors_.color(chars.underlineColor);
    f.background = colors_.color(chars.background);
    f.shading = colors_.color(chars.shading);
    if (!f.shading || f.shadingWords == 3) f.shadingWords = 0;
    if (chars.revision != 0) f.revision = revisions_.revision(chars.revision);
    if (chars.box != 0) f.box = boxes_.charBox(chars.box);
    return f;
  }

  void setAnsiCodePage(int codePage) {
    ansiCodePage_ = codePage;
    fonts_.setAnsiCodePage(codePage);
  }

  const char16_t* currentUpperHalf(const State& state) {
    const int font = state.chars.font < 0 ? defaultFont_ : state.chars.font;
    const long long version = fonts_.version() + defaultFontVersion_;
    if (font != cachedFont_ || ansiCodePage_ != cachedAnsiCodePage_ || version != cachedFontsVersion_) {
      cachedFont_ = font;
      cachedAnsiCodePage_ = ansiCodePage_;
      cachedFontsVersion_ = version;
      textDecoder_.select(fonts_.codePage(font, ansiCodePage_));
      cachedUpperHalf_ = textDecoder_.upperHalf();
    }
    return cachedUpperHalf_;
  }

  // --- the font and colour tables

  void fontTableWord(State& state, Action action, int value) {
    switch (action) {
      case Action::Font: fonts_.beginEntry(value); break;
      case Action::FontCharset: fonts_.setCharset(value); break;
      case Action::FontCodePage: fonts_.setCodePage(value); break;
      case Action::FontFamilyKind: fonts_.setFamily(static_cast<FontFamily>(value)); break;
      case Action::FontPitch: fonts_.setPitch(value); break;
      case Action::FontAlternative: state.destination = Destination::FontAlternative; break;
      case Action::FontPanose: state.destination = Destination::FontPanose; break;
      case Action::UnicodeSkip: state.unicodeSkip = std::clamp(value, 0, kMaxUnicodeSkip); break;
      case Action::Unicode:
        fonts_.appendToName(unicodeParameter(value));
        skipLeft_ = state.unicodeSkip;
        break;
      case Action::Skip: state.destination = Destination::Skip; break;
      default: break;
    }
  }

  enum class NameEnd { Semicolon, Literal };  // a raw ';' ends a font's name, an escaped one (\'3b) does not

  // A name's bytes are in its font's own code page; ';' trails no lead byte of any page.
  void fontTableText(std::string_view bytes, NameEnd semicolon) {
    // A symbol font's name is in letters, not in the font's own symbols.
    const int entryPage = fonts_.entryCodePage(ansiCodePage_);
    const int codePage = entryPage == CodePage::kSymbol ? 1252 : entryPage;
    if (codePage != nameDecoder_.codePage()) {
      endMultiByte();
      nameDecoder_.select(codePage);
    }
    nameDecoder_.decode(bytes, [this, semicolon](char32_t c) {
      if (c == ';' && semicolon == NameEnd::Semicolon)
        fonts_.endName();
      else
        fonts_.appendToName(c);
    });
  }

  void fontAlternativeText(std::string_view bytes) {
    const char16_t* half = CodePage::upperHalf(fonts_.entryCodePage(ansiCodePage_));
    for (char byte : bytes) fonts_.appendToAlternative(CodePage::decode(half, static_cast<unsigned char>(byte)));
  }

  // Text in the default font comes without a family; the sink learns that font, and then the style sheet, before
  // the first content that follows their tables.
  void announceDefaultFont() {
    contentSeen_ = true;
    if (defaultFontPending_ || styleSheetPending_) announcePending();  // once, before the first text
  }

  [[gnu::noinline]] void announcePending() {
    if (defaultFontPending_) {
      defaultFontPending_ = false;
      const std::string* name = fonts_.name(defaultFont_);
      if (name && !name->empty()) sink_.defaultFont(Font{*name, *fonts_.traits(defaultFont_)});
      else sink_.defaultCodePage(fonts_.codePage(defaultFont_, ansiCodePage_));
    }
    if (styleSheetPending_) announceStyleSheet();
  }

  // --- the style sheet

  void beginStyle(State& state) {
    state.destination = Destination::StyleEntry;
    state.chars = CharState{};
    state.paragraph = {};
    pendingTab_ = TabStop{};
    styles_.beginEntry();
  }

  void styleWord(State& state, Action action, int value, bool on) {
    switch (action) {
      case Action::Style: styles_.setKind(StyleKind::Paragraph, value); break;
      case Action::CharacterStyle: styles_.setKind(StyleKind::Character, value); break;
      case Action::TableStyle: styles_.setKind(StyleKind::Table, value); break;
      case Action::StyleBasedOn: styles_.setBasedOn(value); break;
      case Action::StyleNext: styles_.setNext(value); break;
      case Action::UnicodeSkip: state.unicodeSkip = std::clamp(value, 0, kMaxUnicodeSkip); break;
      case Action::Unicode:
        styleName(state, unicodeParameter(value));  // some writers escape even the name's closing ';'
        skipLeft_ = state.unicodeSkip;
        break;
      default:
        styles_.noteStated(FormatWords::statedDefault(action));
        formatWord(state, action, value, on);
        break;
    }
  }

  void styleText(const State& state, std::string_view bytes, NameEnd semicolon) {
    const char16_t* half = CodePage::upperHalf(ansiCodePage_);
    for (char byte : bytes) {
      if (byte == ';' && semicolon == NameEnd::Semicolon)
        endStyle(state);
      else
        styles_.appendToName(CodePage::decode(half, static_cast<unsigned char>(byte)));
    }
  }

  void styleName(const State& state, char32_t c) {
    if (c == ';')
      endStyle(state);
    else
      styles_.appendToName(c);
  }

  void endStyle(const State& state) {
    const CharState& c = state.chars;
    styles_.endEntry({c.font, c.color, c.background, c.shading, c.direct, *state.paragraph, c.box});
  }

  // A paragraph before any paragraph word is in style 0 as word processors read it, as it is after \pard.
  void beginInStyleZero() {
    if (contentSeen_ || stack_.size() != 1 || stack_.back().sharedBy > 0) return;
    State& root = stack_.back();
    if (*root.paragraph == ParagraphFormat{}) root.paragraph.assign(styleParagraph(0));
  }

  // \sN: the paragraph takes the style's paragraph and character formatting, as a word processor shows it; what
  // the paragraph has set already before \sN (some writers put \qc first) stays.
  void applyStyle(State& state, int number) {
    const StyleSheet::Entry* style = styles_.paragraphStyle(number);
    if (!style) {
      state.paragraph.edit().style = number;
      return;
    }
    state.paragraph.assign(FormatWords::withStyle(*state.paragraph, styleParagraph(0), style->formatting.paragraph));
    state.chars = styleChars(number);
    formatChecked_ = false;
  }

  // What \plain and \pard return to: the paragraph style's formatting, or the defaults without one.
  CharState styleChars(int number) const {
    const StyleSheet::Entry* style = styles_.paragraphStyle(number);
    if (!style) return CharState{};
    const StyleSheet::Formatting& f = style->formatting;
    CharState chars;
    chars.font = f.font;
    chars.color = f.color;
    chars.background = f.background;
    chars.shading = f.shading;
    chars.box = f.box;
    chars.direct = f.chars;
    return chars;
  }

  // What a paragraph takes from its style it does not state itself.
  ParagraphFormat styleParagraph(int number) const {
    const StyleSheet::Entry* style = styles_.paragraphStyle(number);
    if (!style) return ParagraphFormat{};
    ParagraphFormat out = style->formatting.paragraph;
    out.zeroIndents = 0;
    return out;
  }

  void announceStyleSheet() {
    styleSheetPending_ = false;
    std::vector<Style> styles;
    styles.reserve(styles_.entries().size());
    for (const StyleSheet::Entry& entry : styles_.entries()) {
      CharState chars;
      chars.font = entry.formatting.font;
      chars.color = entry.formatting.color;
      chars.background = entry.formatting.background;
      chars.shading = entry.formatting.shading;
      chars.box = entry.formatting.box;
      chars.direct = entry.formatting.chars;
      const CharFormat resolved = format(chars);
      styles.push_back({entry.kind, entry.number, entry.name, entry.basedOn, entry.next, resolved,
                        entry.formatting.paragraph,
                        FormatWords::atDefault(entry.stated, resolved, entry.formatting.paragraph)});
    }
    if (!styles.empty()) sink_.styleSheet(styles);
  }

  void colorTableWord(Action action, int value) {
    switch (action) {
      case Action::Red: colors_.setRed(value); break;
      case Action::Green: colors_.setGreen(value); break;
      case Action::Blue: colors_.setBlue(value); break;
      default: break;
    }
  }

  // --- kept groups

  // Before the first paragraph's content a kept text belongs to the document, after it to its place.
  void emitKept(const std::string& rtf) {
    flushText();
    sink_.kept(sinkCalls_ == 0 && !paragraphOpen_ ? KeptPlace::Document : KeptPlace::Inline, rtf);
  }

  // A word that stands for text (the page's number...) is content of its paragraph, written back where it
  // stands; the space ends it before any text that follows.
  void keepTextWord(std::string_view name) {
    dropHighSurrogate();
    if (!paragraphOpen_) openParagraph();
    std::string rtf = "\\";
    rtf += name;
    rtf += ' ';
    emitKept(rtf);
  }

  // The list tables number the lists of the whole document wherever they come: written back before the text,
  // where a reader meets them before the labels of the items they number.
  void endListTables(const std::string& rtf) {
    listTables_ = false;
    sink_.kept(KeptPlace::Document, rtf);
  }

  // A framed paragraph's own page break (\pagebb) makes other readers repeat the frame on every page after it,
  // where the \page that came before it, written first in the paragraph, starts the frame's page as it did.
  // Out of line: a paragraph's end is hot, a page break is not.
  [[gnu::noinline]] static void addPageBreak(ParagraphFormat& paragraph) {
    paragraph.keptWords.insert(0, hasFramePlace(paragraph.keptWords) ? "\\page" : "\\pagebb");
  }

  static bool hasFramePlace(std::string_view words) {
    for (std::string_view word : {"\\pos", "\\abs", "\\pv", "\\ph"})
      if (words.find(word) != std::string_view::npos) return true;
    return false;
  }

  static void appendParagraphWord(std::string& words, std::string_view name, bool hasParameter, int parameter) {
    constexpr std::size_t kMaxParagraphWords = 512;  // bytes: a frame has some ten words; a hostile file cannot grow them
    if (words.size() > kMaxParagraphWords) return;
    words += '\\';
    words += name;
    if (hasParameter) words += std::to_string(parameter);
  }

  void flushKeptWords() {
    if (kept_.hasWords()) emitKept(kept_.takeWords());
  }

  // Page and section words after the end of a paragraph, a cell or a row, with no \sect since, belong to no
  // section: written back where they came, before the next paragraph's \pard, a second reading would drop them.
  void endKeptWords() {
    flushKeptWords();
    kept_.stopWords();
  }

  // --- kept pictures and objects

  void emitKeptPicture(const std::string& rtf) {
    keptPicture_ = false;
    shownSet_ = false;
    const PictureData shown = std::move(shown_);
    shown_ = PictureData{};
    dropHighSurrogate();
    if (!paragraphOpen_) openParagraph();
    flushText();
    announceDefaultFont();
    Sink::KeptPicture kept;
    kept.rtf = rtf;
    if (shown.complete()) {
      kept.format = shown.format();
      kept.data = shown.data();
    }
    kept.widthTwips = shown.widthTwips();
    kept.heightTwips = shown.heightTwips();
    kept.metafile = shown.metafile();
    kept.object = object_.kept;
    if (object_.width > 0 && object_.height > 0) {
      kept.widthTwips = static_cast<int>(std::min<long long>(1LL * object_.width * object_.scaleX / 100, INT_MAX));
      kept.heightTwips = static_cast<int>(std::min<long long>(1LL * object_.height * object_.scaleY / 100, INT_MAX));
    }
    kept.widthTwips = std::max(kept.widthTwips, 0);
    kept.heightTwips = std::max(kept.heightTwips, 0);
    object_ = ObjectSize{};
    sink_.keptPicture(kept);
    ++sinkCalls_;
  }

  // --- fields

  void beginFieldResult() {
    const FieldReader::Field* field = fields_.beginResult();
    if (!field) return;
    flushText();
    announceDefaultFont();
    sink_.fieldStart(field->rtf, field->text);
  }

  // A field without a result still has its place, and its instruction is written back.
  void endField() {
    const FieldReader::Field field = fields_.close();
    flushText();
    if (!field.resultStarted) {
      announceDefaultFont();
      sink_.fieldStart(field.rtf, field.text);
    }
    sink_.fieldEnd();
  }

  void fieldInstructionText(const State& state, std::string_view bytes) {
    std::string utf8;
    const char16_t* half = currentUpperHalf(state);
    for (char byte : bytes) Utf8::append(utf8, CodePage::decode(half, static_cast<unsigned char>(byte)));
    fields_.appendInstructionText(utf8);
  }

  // --- notes

  NoteReader::Place place() const { return {sinkCalls_, text_.size()}; }

  // A note's group has begun, and is being kept: its mark is what came right before it.
  void beginNote(State& state) {
    state.destination = Destination::Note;
    dropHighSurrogate();
    std::string ownMark;
    CharFormat markFormat;
    if (notes_.markedAt(place())) {
      markFormat = notes_.markFormat();
    } else if (!text_.empty() && textChars_.direct.verticalAlign == VerticalAlign::Superscript) {
      ownMark = std::move(text_);
      text_.clear();
      markFormat = format(textChars_);
    } else {
      markFormat = format(state.chars);
    }
    flushText();
    notes_.begin(std::move(ownMark), markFormat);
  }

  // Inside a note only its text counts; groups of other destinations in it are skipped.
  void noteWord(State& state, const ControlWord& word, int value) {
    switch (word.action) {
      case Action::Font: state.chars.font = value; break;  // its code page decodes the text
      case Action::Plain: state.chars.font = -1; break;
      case Action::UnicodeSkip: state.unicodeSkip = std::clamp(value, 0, kMaxUnicodeSkip); break;
      case Action::Unicode:
        notes_.append(unicodeParameter(value));
        skipLeft_ = state.unicodeSkip;
        break;
      case Action::Character: notes_.append(static_cast<char32_t>(value)); break;
      case Action::Par:
      case Action::Line:
      case Action::Cell:
      case Action::NestedCell:
      case Action::NestedRow:
      case Action::Row:
      case Action::Page:
      case Action::Section: notes_.breakLine(); break;
      case Action::Endnote: notes_.setEndnote(); break;
      case Action::Field:
      case Action::FieldResult:
      case Action::NestedRowProperties: break;  // their text is the note's
      default:
        if (word.kind == Kind::Destination) state.destination = Destination::Skip;
        break;
    }
  }

  void noteText(const State& state, std::string_view bytes) {
    currentUpperHalf(state);  // selects the font's page
    textDecoder_.decode(bytes, [this](char32_t c) { notes_.append(c); });
  }

  void emitNote(const std::string& rtf) {
    const Sink::Note note = notes_.end(rtf);
    dropHighSurrogate();
    if (!paragraphOpen_) openParagraph();
    flushText();
    announceDefaultFont();
    sink_.note(note, notes_.markFormat());
    ++sinkCalls_;
  }

  // --- pictures

  void pictureWord(State& state, Action action, int value) {
    switch (action) {
      case Action::PngBlip: picture_.setFormat(PictureFormat::Png); break;
      case Action::JpegBlip: picture_.setFormat(PictureFormat::Jpeg); break;
      case Action::OtherBlip: picture_.markOther(); break;
      case Action::MetafileBlip: picture_.markOther(true); break;
      case Action::PictureWidth: picture_.setWidth(value); break;
      case Action::PictureHeight: picture_.setHeight(value); break;
      case Action::PictureWidthGoal: picture_.setWidthGoal(value); break;
      case Action::PictureHeightGoal: picture_.setHeightGoal(value); break;
      case Action::PictureScaleX: picture_.setScaleX(value); break;
      case Action::PictureScaleY: picture_.setScaleY(value); break;
      case Action::Skip: state.destination = Destination::Skip; break;
      default: break;
    }
  }

  void objectWord(State& state, Action action, int value) {
    switch (action) {
      case Action::ObjectWidth: object_.width = value; break;
      case Action::ObjectHeight: object_.height = value; break;
      case Action::ObjectScaleX: object_.scaleX = value; break;
      case Action::ObjectScaleY: object_.scaleY = value; break;
      case Action::ObjectResult: state.destination = Destination::ObjectResult; break;
      case Action::Skip: state.destination = Destination::Skip; break;
      default: break;
    }
  }

  void emitPicture() {
    const PictureData picture = std::move(picture_);
    picture_ = PictureData{};
    if (keptPicture_) {
      // Inside a kept picture or object the first picture is the one to show.
      if (!shownSet_) {
        shown_ = picture;
        shownSet_ = true;
      }
      return;
    }
    if (!picture.complete()) return;
    dropHighSurrogate();
    if (!paragraphOpen_) openParagraph();
    flushText();
    announceDefaultFont();
    sink_.picture(picture.format(), picture.data(), picture.widthTwips(), picture.heightTwips());
    ++sinkCalls_;
  }

  Sink& sink_;
  Tokenizer tokenizer_;
  Status status_ = Status::Ok;
  std::size_t signatureSeen_ = 0;
  bool finished_ = false;

  std::vector<State> stack_;
  State last_;  // the root group's state once it has closed
  bool ended_ = false;
  bool starPending_ = false;
  bool atGroupStart_ = false;  // nothing has come since the last '{'
  std::size_t groupsClosed_ = 0;

  int skipLeft_ = 0;
  char32_t highSurrogate_ = 0;

  int ansiCodePage_ = 1252;
  int defaultFont_ = 0;
  long long defaultFontVersion_ = 0;
  FontTable fonts_;
  ColorTable colors_;
  PictureData picture_;
  TabStop pendingTab_;
  bool defaultFontPending_ = false;
  bool styleSheetPending_ = false;
  StyleSheet styles_;
  TableRow row_;
  std::vector<TableRow> nestedRows_;  // of the tables at depth 2, 3, ...
  std::uint32_t rowsStarted_ = 0;  // bit N: a row of the table at depth N has begun and not ended
  bool contentSeen_ = false;  // the sink has had a call of content
  ListTable lists_;
  KeptGroups kept_;
  FieldReader fields_;
  NoteReader notes_;
  struct ObjectSize {
    bool kept = false;
    int width = 0, height = 0, scaleX = 100, scaleY = 100;
  };
  bool keptPicture_ = false;  // the kept group being recorded is a picture or an object
  bool numberingGroup_ = false;  // the kept group being recorded is a paragraph's numbering
  bool listTables_ = false;      // the kept group being recorded is a list table or a list override table
  std::size_t labelEnd_ = 0;  // the pending text's size at the end of a label shown as text
  bool shownSet_ = false;
  PictureData shown_;
  ObjectSize object_;
  bool listTextShown_ = false;

  bool openBeforeListText_ = false;
  std::size_t sinkCalls_ = 0;
  std::size_t sinkCallsAtListText_ = 0;

  int cachedFont_ = INT_MIN;
  int cachedAnsiCodePage_ = 0;
  long long cachedFontsVersion_ = -1;
  const char16_t* cachedUpperHalf_ = nullptr;
  CodePageDecoder textDecoder_;  // the page of the current font, for the body's text
  CodePageDecoder nameDecoder_;  // the page of the font table's entry being read

  struct CachedFormat {
    CharState chars;
    CharFormat format;
  };
  struct FormatSet {
    long long version[2] = {-1, -1};  // of the tables the entry was resolved against
    std::uint32_t key[2] = {};
    int older = 0;  // the entry a new format takes
    CachedFormat entry[2];
  };
  static constexpr int kFormatSetBits = 5;
  FormatSet formatSets_[1 << kFormatSetBits];

  std::string text_;
  CharState textChars_;
  bool formatChecked_ = false;
  bool paragraphOpen_ = false;
  bool pageBreakPending_ = false;  // a \page since the last paragraph's end
  // Large and seldom used: after the members the text's path uses.
  ParagraphNumbering numbering_;
  RevisionTable revisions_;
  BoxWords boxes_;
};

Reader::Reader(Sink& sink) : impl_(std::make_unique<Impl>(sink)) {}
Reader::~Reader() = default;
Status Reader::feed(std::string_view block) { return impl_->feed(block); }
Status Reader::finish() { return impl_->finish(); }

Status read(std::string_view rtf, Sink& sink) {
  Reader reader(sink);
  reader.feed(rtf);
  return reader.finish();
}

}  // namespace rtf
