/*
 * Turns single RTF control words into changes of a character or paragraph format, and merges a
 * paragraph's format with its style. Numbers from the file are clamped on the way in, so the
 * stored lengths, sizes and offsets stay within fixed bounds. Nothing is kept between calls: a tab
 * stop under construction lives in the caller's TabStop, passed to each paragraph word in turn.
 * For style sheet entries, statedDefault gives the bit of a word, and atDefault later keeps the
 * bits whose properties still have their default value.
 */
#include "rtf/FormatWords.h"

#include <algorithm>
#include <utility>

namespace rtf {
namespace {

// Tab stops beyond these are dropped: no page is wider, and a hostile file cannot grow a paragraph's format.
constexpr std::size_t kMaxTabStops = 64;
// 22 inches of 1440 twips are 31680, so the limit is 126720 twips in either direction.
constexpr int kMaxLength = 31680 * 4;  // twips: four times a 22-inch page

// The largest size is the 32767 that FontSize allows; a tenth of it, rounded down, is 3276.
constexpr int kMaxOffset = 3276;  // half-points: a tenth of the largest size

int length(int value) { return std::clamp(value, -kMaxLength, kMaxLength); }

// Completes the pending tab stop with its position and adds it to the format. The pending stop is
// reset even when the list is full, so the alignment and leader of a dropped stop do not pass to
// the next one.
void addTab(ParagraphFormat& format, TabStop& pending, int position, TabAlignment alignment) {
  pending.position = length(position);
  pending.alignment = alignment;
  if (format.tabs.size() < kMaxTabStops) format.tabs.push_back(pending);
  pending = TabStop{};
}

// Records whether an indent word gave zero, since the indent's value alone need not tell a stated
// zero from an untouched one. A later nonzero value clears the bit again.
void setZero(ParagraphFormat& format, std::uint8_t indent, bool zero) {
  format.zeroIndents = static_cast<std::uint8_t>(zero ? format.zeroIndents | indent : format.zeroIndents & ~indent);
}

}  // namespace

// On/off words look only at `on`, measures only at `value`; Underline and Effect need both,
// `value` naming the kind or the bits and `on` whether they apply.
bool FormatWords::applyCharacter(CharAttributes& f, Action action, int value, bool on) {
  switch (action) {
    // Zero or a negative size falls back to 24 half-points, 12 points, the same size atDefault
    // takes as the default.
    case Action::FontSize: f.sizeHalfPoints = value > 0 ? std::min(value, 32767) : 24; return true;
    case Action::Bold: f.bold = on; return true;
    case Action::Italic: f.italic = on; return true;
    // The row's default parameter names the kind; \ul0 and its kinds with 0 turn underlining off.
    case Action::Underline: f.underline = on ? static_cast<Underline>(value) : Underline::None; return true;
    case Action::UnderlineNone: f.underline = Underline::None; return true;
    case Action::Strike: f.strike = on; return true;
    case Action::DoubleStrike: f.doubleStrike = on; return true;
    case Action::Caps: f.caps = on; return true;
    case Action::SmallCaps: f.smallCaps = on; return true;
    case Action::Superscript: f.verticalAlign = VerticalAlign::Superscript; f.offsetHalfPoints = 0; return true;
    case Action::Subscript: f.verticalAlign = VerticalAlign::Subscript; f.offsetHalfPoints = 0; return true;
    case Action::NoSuperSub: f.verticalAlign = VerticalAlign::Baseline; f.offsetHalfPoints = 0; return true;
    // The offset is signed, up positive and down negative: 6 gives a superscript at 6 here and a
    // subscript at -6 under Down. Zero or less returns the text to the baseline with no offset in
    // both.
    case Action::Up:
      f.verticalAlign = value > 0 ? VerticalAlign::Superscript : VerticalAlign::Baseline;
      f.offsetHalfPoints = std::clamp(value, 0, kMaxOffset);
      return true;
    case Action::Down:
      f.verticalAlign = value > 0 ? VerticalAlign::Subscript : VerticalAlign::Baseline;
      f.offsetHalfPoints = -std::clamp(value, 0, kMaxOffset);
      return true;
    case Action::Expand: f.expandQuarterPoints = std::clamp(value, -2000, 2000); return true;
    // Twips, five to a quarter point: the readers that know only \expnd find it beside.
    case Action::ExpandTwips: f.expandQuarterPoints = std::clamp(value, -10000, 10000) / 5; return true;
    case Action::Hidden: f.hidden = on; return true;
    case Action::Effect:
      // `value` is a mask: its bits are set or cleared while the other effects stay as they are.
      f.effects = static_cast<std::uint8_t>(on ? f.effects | value : f.effects & ~value);
      return true;
    // The style's formatting comes in words of its own after it, as writers repeat it.
    case Action::CharacterStyle: f.characterStyle = std::max(value, 0); return true;
    case Action::ScaleX: f.scaleXPercent = value > 0 ? std::min(value, 1000) : 100; return true;
    default: return false;
  }
}

// Lists the same actions as the cases of applyParagraph. The two must change together: a word
// missing here would not reach applyParagraph from a caller that asks first.
bool FormatWords::isParagraphWord(Action action) {
  switch (action) {
    case Action::AlignLeft:
    case Action::AlignCenter:
    case Action::AlignRight:
    case Action::AlignJustify:
    case Action::LeftIndent:
    case Action::RightIndent:
    case Action::FirstLineIndent:
    case Action::SpaceBefore:
    case Action::SpaceAfter:
    case Action::LineSpacing:
    case Action::LineSpacingMultiple:
    case Action::OutlineLevel:
    case Action::TabAlign:
    case Action::TabLeader:
    case Action::TabPosition:
    case Action::BarTab: return true;
    default: return false;
  }
}

bool FormatWords::applyParagraph(ParagraphFormat& p, TabStop& pendingTab, Action action, int value) {
  switch (action) {
    case Action::AlignLeft: p.alignment = Alignment::Left; return true;
    case Action::AlignCenter: p.alignment = Alignment::Center; return true;
    case Action::AlignRight: p.alignment = Alignment::Right; return true;
    case Action::AlignJustify: p.alignment = Alignment::Justify; return true;
    case Action::LeftIndent:
      p.leftIndent = length(value);
      setZero(p, ParagraphFormat::kZeroLeft, value == 0);
      return true;
    case Action::RightIndent:
      p.rightIndent = length(value);
      setZero(p, ParagraphFormat::kZeroRight, value == 0);
      return true;
    case Action::FirstLineIndent:
      p.firstLineIndent = length(value);
      setZero(p, ParagraphFormat::kZeroFirst, value == 0);
      return true;
    case Action::SpaceBefore: p.spaceBefore = length(value); return true;
    case Action::SpaceAfter: p.spaceAfter = length(value); return true;
    case Action::LineSpacing: p.lineSpacing = length(value); return true;
    case Action::LineSpacingMultiple: p.lineSpacingMultiple = value != 0; return true;
    // Levels 0 to 8 are kept; other values become -1, no outline level.
    case Action::OutlineLevel: p.outlineLevel = value >= 0 && value <= 8 ? value : -1; return true;
    case Action::TabAlign: pendingTab.alignment = static_cast<TabAlignment>(value); return true;
    case Action::TabLeader: pendingTab.leader = static_cast<TabLeader>(value); return true;
    // The alignment and leader must come before the position, which closes the stop: a right
    // alignment, a dot leader and then 1440 add one right-aligned, dotted stop at one inch.
    case Action::TabPosition: addTab(p, pendingTab, value, pendingTab.alignment); return true;
    case Action::BarTab: addTab(p, pendingTab, value, TabAlignment::Bar); return true;
    default: return false;
  }
}

ParagraphFormat FormatWords::withStyle(const ParagraphFormat& p, const ParagraphFormat& base,
                                       const ParagraphFormat& style) {
  // Starting from the paragraph's own format keeps what is not taken below, such as zeroIndents.
  ParagraphFormat out = p;
  // A field equal to the base counts as unset. With a base spaceAfter of 0 and a style's 120, a
  // paragraph at 0 gets 120, while one at 200 keeps 200.
  auto take = [](auto& field, const auto& was, const auto& styled) {
    if (field == was) field = styled;
  };
  take(out.alignment, base.alignment, style.alignment);
  take(out.leftIndent, base.leftIndent, style.leftIndent);
  take(out.rightIndent, base.rightIndent, style.rightIndent);
  take(out.firstLineIndent, base.firstLineIndent, style.firstLineIndent);
  take(out.spaceBefore, base.spaceBefore, style.spaceBefore);
  take(out.spaceAfter, base.spaceAfter, style.spaceAfter);
  // The amount and its multiple flag are read together, so they are taken as a pair; otherwise a
  // paragraph's own amount could be combined with the style's flag.
  if (out.lineSpacing == base.lineSpacing && out.lineSpacingMultiple == base.lineSpacingMultiple) {
    out.lineSpacing = style.lineSpacing;
    out.lineSpacingMultiple = style.lineSpacingMultiple;
  }
  // The tab list is compared as a whole: one differing stop keeps the paragraph's entire list, and
  // the style's stops are not merged into it.
  take(out.tabs, base.tabs, style.tabs);
  take(out.outlineLevel, base.outlineLevel, style.outlineLevel);
  take(out.box, base.box, style.box);
  out.style = style.style;
  return out;
}

// The bit depends on the word alone, not on the value it gave; atDefault checks the value. Words
// that set the same property share a bit, as Superscript, Subscript and NoSuperSub do.
std::uint16_t FormatWords::statedDefault(Action action) {
  using D = StatedDefaults;
  switch (action) {
    case Action::Color: return D::kColor;
    case Action::FontSize: return D::kSize;
    case Action::Bold: return D::kBold;
    case Action::Italic: return D::kItalic;
    case Action::Underline:
    case Action::UnderlineNone: return D::kUnderline;
    case Action::Strike: return D::kStrike;
    case Action::Caps: return D::kCaps;
    case Action::SmallCaps: return D::kSmallCaps;
    case Action::Superscript:
    case Action::Subscript:
    case Action::NoSuperSub: return D::kBaseline;
    case Action::Hidden: return D::kHidden;
    case Action::SpaceBefore: return D::kSpaceBefore;
    case Action::SpaceAfter: return D::kSpaceAfter;
    default: return 0;
  }
}

std::uint16_t FormatWords::atDefault(std::uint16_t stated, const CharFormat& c, const ParagraphFormat& p) {
  using D = StatedDefaults;
  // Each bit is paired with a test of the property's current value. The baseline needs both parts,
  // as text can be raised or lowered by an offset.
  const std::pair<std::uint16_t, bool> defaults[] = {
      {D::kColor, !c.color},
      {D::kSize, c.sizeHalfPoints == 24},
      {D::kBold, !c.bold},
      {D::kItalic, !c.italic},
      {D::kUnderline, c.underline == Underline::None},
      {D::kStrike, !c.strike},
      {D::kCaps, !c.caps},
      {D::kSmallCaps, !c.smallCaps},
      {D::kBaseline, c.verticalAlign == VerticalAlign::Baseline && c.offsetHalfPoints == 0},
      {D::kHidden, !c.hidden},
      {D::kSpaceBefore, p.spaceBefore == 0},
      {D::kSpaceAfter, p.spaceAfter == 0},
  };
  std::uint16_t out = 0;
  for (const auto& [bit, isDefault] : defaults)
    if (isDefault) out |= bit;
  return stated & out;
}

}  // namespace rtf
