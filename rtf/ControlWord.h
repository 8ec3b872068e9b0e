#pragma once

#include <string_view>

namespace rtf {

// What a control word does to the reader. Destinations name the group they open.
enum class Action {
  // header
  Rtf,
  Ansi,
  Mac,
  Pc,
  Pca,
  AnsiCodePage,
  DefaultFont,
  UnicodeSkip,
  Unicode,
  // font and colour tables
  FontCharset,
  FontCodePage,
  FontFamilyKind,
  FontPitch,
  Red,
  Green,
  Blue,
  // character formatting: FormatWords::isCharacterWord takes them as one range, from Plain to FormatDate
  Plain,
  Font,
  AssociatedFont,    // \afN: the run's font too, as other readers take it, unless right-to-left or double-byte
  RightToLeftRun,    // \rtlch
  LeftToRightRun,    // \ltrch
  SingleByteRun,     // \loch, \hich
  DoubleByteRun,     // \dbch
  FontSize,
  Bold,
  Italic,
  Underline,
  UnderlineNone,
  Strike,
  DoubleStrike,
  Caps,
  SmallCaps,
  Expand,
  ExpandTwips,
  ScaleX,
  Color,
  UnderlineColor,  // \ulcN
  Background,
  Shading,         // \chcbpatN
  OldShading,      // \cbN, which only some readers show
  Superscript,
  Subscript,
  NoSuperSub,
  Up,
  Down,
  Hidden,
  Effect,  // \outl, \shad, \embo, \impr: the default parameter names the bit of CharAttributes::effects
  Inserted,
  Deleted,
  RevisionAuthor,
  RevisionDate,
  DeletionAuthor,
  DeletionDate,
  FormatAuthor,
  FormatDate,
  // paragraph formatting
  Pard,
  ParagraphWord,  // a paragraph's word the document does not carry: a frame's place, keep with next...
  AlignLeft,
  AlignCenter,
  AlignRight,
  AlignJustify,
  LeftIndent,
  RightIndent,
  FirstLineIndent,
  SpaceBefore,
  SpaceAfter,
  LineSpacing,
  LineSpacingMultiple,
  OutlineLevel,
  TabAlign,
  TabLeader,
  TabPosition,
  BarTab,
  Style,
  InTable,
  TableDepth,
  // paragraph and run borders and shading: BoxWords::isBoxWord takes them as one range
  ParagraphBorder,  // \brdrt, \brdrl, \brdrb, \brdrr, \brdrbtw, \brdrbar: the parameter names the side
  ParagraphBox,     // \box
  ParagraphBackground,
  ParagraphPatternColor,
  ParagraphShadingPercent,
  ParagraphPattern,  // \bghoriz...: the parameter is the rtf::ShadingPattern
  CharacterBorder,   // \chbrdr
  CharacterPatternColor,
  CharacterShadingPercent,
  CharacterPattern,  // \chbghoriz...
  // table rows: TableRow::isRowWord takes them as one range, from RowDefaults to CellPaddingUnitRight
  RowDefaults,
  RowGap,
  RowLeft,
  RowAlign,
  RowHeight,
  RowHeader,
  RowKeep,
  RowAutofit,
  RowWidth,
  RowWidthUnit,
  CellRight,
  CellMergeFirst,
  CellMerged,
  CellMergeDownFirst,
  CellMergedDown,
  CellBorder,
  BorderKind,
  BorderWidth,
  BorderColor,
  BorderSpace,   // \brspN
  BorderShadow,  // \brdrsh
  CellShading,
  RowBorder,
  CellVerticalAlign,
  CellWidth,
  CellWidthUnit,
  CellPatternColor,
  CellShadingPercent,
  CellRawShading,
  CellRawPatternColor,
  CellRawShadingPercent,
  RowShading,
  RowPatternColor,
  RowShadingPercent,
  // words of a row's or a cell's definition kept as they came (TableRow::keepWord)
  RowKeptWord,
  CellKeptWord,
  // in the order of the sides: left, top, bottom, right
  RowPaddingLeft,
  RowPaddingTop,
  RowPaddingBottom,
  RowPaddingRight,
  RowPaddingUnitLeft,
  RowPaddingUnitTop,
  RowPaddingUnitBottom,
  RowPaddingUnitRight,
  CellPaddingLeft,
  CellPaddingTop,
  CellPaddingBottom,
  CellPaddingRight,
  CellPaddingUnitLeft,
  CellPaddingUnitTop,
  CellPaddingUnitBottom,
  CellPaddingUnitRight,
  // structure
  Par,
  Line,
  Page,
  Section,
  Cell,
  Row,
  NestedCell,
  NestedRow,
  NestedRowProperties,
  Character,
  Binary,  // \binN: the tokenizer hands its data to the destination; after \* it names no group to keep
  // pictures
  PngBlip,
  JpegBlip,
  OtherBlip,
  PictureWidthGoal,
  PictureHeightGoal,
  PictureScaleX,
  PictureScaleY,
  // lists
  ListNumber,
  ListLevelNumber,
  ListId,
  LevelFormat,
  LevelStart,
  // the older paragraph numbering
  Numbering,        // {\*\pn ...}: a paragraph's numbering
  NumberingLevels,  // {\*\pnseclvlN ...}: a level of the section's outline numbering
  NumberingLevel,   // \pnlvlN (1 to 9), and the body, bullet and continuing kinds
  NumberingFormat,
  NumberingStart,
  NumberingFont,    // \pnfN
  NumberingBefore,  // {\pntxtb ...}
  NumberingAfter,   // {\pntxta ...}
  // styles
  CharacterStyle,
  TableStyle,
  StyleBasedOn,
  StyleNext,
  // destinations
  FontTable,
  FontAlternative,
  FontPanose,
  StyleSheet,
  ColorTable,
  Picture,
  Skip,
  Keep,      // a group the model does not carry, written back as it was
  KeepWord,  // a page or section property, kept where it stands between paragraphs
  UnicodeAlternatives,
  UnicodeText,
  ListTable,
  ListOverrideTable,
  List,
  ListLevel,
  LevelText,
  ListOverride,
  ListText,
  Field,
  FieldInstruction,
  FieldResult,
  PictureGroup,  // \*\shppict: a picture inside, kept with it
  Object,        // \object, \shp: kept whole, shown by the picture of its result
  ObjectResult,
  ObjectWidth,
  ObjectHeight,
  ObjectScaleX,
  ObjectScaleY,
  MetafileBlip,
  PictureWidth,
  PictureHeight,
  // foot- and endnotes
  Note,          // \footnote: kept whole, its mark shown in the text and its text gathered
  NoteMark,      // \chftn: the automatic mark of the note that follows
  TextWord,      // stands for a text that the reader's program makes (\chpgn: the page's number): kept in place
  Endnote,       // \ftnalt: the note is an endnote
  FootnoteStart,  // the numbering words: kept like KeepWord, and their numbering taken
  EndnoteStart,
  FootnoteNumbering,  // the style of the numbers, as a NoteNumbering::Style
  EndnoteNumbering,
};

enum class Kind {
  Flag,         // acts alone; a parameter is ignored
  Toggle,       // on without a parameter or with a non-zero one, off with 0; the value is the row's default
  Value,        // takes the parameter, or the row's default without one
  Destination,  // opens a destination for the rest of the group
  Symbol,       // stands for one character, the row's default
};

struct ControlWord {
  std::string_view name;
  Kind kind;
  Action action;
  int defaultParameter = 0;

  // The row of `name`, or nullptr for a word the reader does not know.
  static const ControlWord* find(std::string_view name);
};

}  // namespace rtf
