#include "richedit/RichClipboard.h"

#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextList>
#include <QPointer>
#include <QUrl>
#include <QVariant>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "richedit/DocumentLists.h"
#include "richedit/DocumentSink.h"
#include "richedit/KeptRtf.h"
#include "richedit/PastedRtf.h"
#include "richedit/RichEditStream.h"
#include "richedit/RichTextFormat.h"
#include "rtf/Reader.h"

namespace {
// The image formats of a document with the place of each.
struct PictureAt {
  int position = 0;
  QTextImageFormat format;
};

std::vector<PictureAt> picturesOf(const QTextDocument& document) {
  std::vector<PictureAt> pictures;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      if (!fragment.charFormat().isImageFormat()) continue;
      for (int i = 0; i < fragment.length(); ++i) {
        pictures.push_back({fragment.position() + i, fragment.charFormat().toImageFormat()});
      }
    }
  }
  return pictures;
}

// A document laid out like `model`, so that what the writer leaves as default is the same default.
std::unique_ptr<QTextDocument> documentLike(const QTextDocument& model) {
  auto document = std::make_unique<QTextDocument>();
  document->setUndoRedoEnabled(false);
  document->setDefaultFont(model.defaultFont());
  return document;
}
}  // namespace

const QStringList& RichClipboard::rtfFormats() {
  static const QStringList formats{"text/rtf", "application/rtf"};
  return formats;
}

// A fragment refers to its pictures by the names of resources of the document that it came from; a document
// made of it needs the resources under the same names, or, pasted, under names of its own.
void RichClipboard::copyPictures(QTextDocument& to, const QTextDocument& from, bool renamed) {
  static int pasted = 0;
  for (const PictureAt& picture : picturesOf(to)) {
    const QVariant image = from.resource(QTextDocument::ImageResource, QUrl(picture.format.name()));
    if (!image.isValid()) continue;
    QTextImageFormat format = picture.format;
    if (renamed) format.setName(QStringLiteral("pasted-picture:%1").arg(++pasted));
    to.addResource(QTextDocument::ImageResource, QUrl(format.name()), image);
    QTextCursor at(&to);
    at.setPosition(picture.position);
    at.setPosition(picture.position + 1, QTextCursor::KeepAnchor);
    at.setCharFormat(format);
  }
}

QByteArray RichClipboard::writeRtf(const QTextDocument& document) {
  QByteArray out;
  TEditStream stream;
  stream.Callback = [&out](char* buffer, std::size_t size, std::size_t& written) {
    out.append(buffer, static_cast<qsizetype>(size));
    written = size;
    return true;
  };
  RichEditStream::StreamOut(document, stream);
  return stream.Error == esOk ? out : QByteArray();
}

QMimeData* RichClipboard::mimeData(const QTextDocumentFragment& selection, const QTextDocument& document, int from,
                                   int to) {
  SelectionMimeData::Source source;
  source.selection = selection;
  source.defaultFont = document.defaultFont();
  const QTextBlock first = document.findBlock(from);
  const bool wholeFirst = first.position() == from && to >= first.position() + first.length();
  if (wholeFirst && !first.textList() && !QTextCursor(first).currentTable()) source.firstBlockFormat = first.blockFormat();
  if (first.position() == from && first.textList() && to > from) source.wholeFirstItem = wholeFirst;
  source.endsAtParagraphStart = to > from && to < document.characterCount() && document.findBlock(to).position() == to;
  for (QTextBlock block = document.findBlock(from); block.isValid() && block.position() <= to; block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextCharFormat format = it.fragment().charFormat();
      if (!format.isImageFormat()) continue;
      const QString name = format.toImageFormat().name();
      source.pictures.insert(name, document.resource(QTextDocument::ImageResource, QUrl(name)));
    }
  }
  // The list table and the rest of the document's own RTF, so that a reading of the copy numbers its lists.
  source.documentItems = KeptRtf::documentItems(document);
  source.fonts = RichTextFormat::fontTable(document);
  source.colors = RichTextFormat::colorTable(document);
  source.rtfDefaultFont = RichTextFormat::defaultFont(document);
  return new SelectionMimeData(std::move(source));
}

// Qt's fragment of a selection from a list item's start has an empty paragraph before the item. The item, taken
// through its mark, stays an item; some of its text only is text to go into the paragraph it is pasted in.
void RichClipboard::dropEmptyFirstParagraph(QTextDocument& copy, bool keepItem) {
  const QTextBlock first = copy.begin();
  const QTextBlock item = first.next();
  if (first.length() != 1 || !item.isValid()) return;
  const QTextBlockFormat format = keepItem ? item.blockFormat() : QTextBlockFormat();
  const QTextCharFormat mark = item.charFormat();
  QTextCursor cursor(first);
  cursor.deleteChar();  // the empty paragraph's mark: the item's text is the first paragraph
  cursor.setBlockFormat(format);
  cursor.setBlockCharFormat(mark);
}

QByteArray RichClipboard::selectionRtf(const SelectionMimeData::Source& source) {
  auto copy = std::make_unique<QTextDocument>();
  copy->setUndoRedoEnabled(false);
  copy->setDefaultFont(source.defaultFont);  // so that what the writer leaves as default is the same default
  QTextCursor cursor(copy.get());
  cursor.insertFragment(source.selection);
  if (source.firstBlockFormat) QTextCursor(copy->begin()).setBlockFormat(*source.firstBlockFormat);
  if (source.wholeFirstItem) dropEmptyFirstParagraph(*copy, *source.wholeFirstItem);
  // That paragraph's mark is not copied: nor is its format, which another program would paste as an empty item.
  if (source.endsAtParagraphStart && copy->blockCount() > 1) QTextCursor(copy->lastBlock()).setBlockFormat({});
  for (auto it = source.pictures.begin(); it != source.pictures.end(); ++it) {
    if (it.value().isValid()) copy->addResource(QTextDocument::ImageResource, QUrl(it.key()), it.value());
  }
  KeptRtf::setDocumentItems(*copy, source.documentItems, {});
  if (source.fonts) RichTextFormat::setFontTable(*copy, *source.fonts);
  if (source.colors) RichTextFormat::setColorTable(*copy, *source.colors);
  if (source.rtfDefaultFont) RichTextFormat::setDefaultFont(*copy, *source.rtfDefaultFont);
  return writeRtf(*copy);
}

// A list that emptied goes away; a paragraph of it then starts a list of the same format, which joins the others
// of its list (DocumentLists::joinAsRead).
void RichClipboard::putInList(QTextCursor& cursor, QTextList* list, const std::optional<QTextListFormat>& format) {
  if (list) list->add(cursor.block());
  else if (format) cursor.createList(*format);
}

QByteArray RichClipboard::rtf(const QMimeData& source) {
  for (const QString& format : rtfFormats()) {
    if (source.hasFormat(format)) return source.data(format);
  }
  return {};
}

bool RichClipboard::insertRtf(QTextCursor& cursor, const QByteArray& rtf) {
  QTextDocument& target = *cursor.document();
  std::unique_ptr<QTextDocument> read = documentLike(target);
  {
    DocumentSink sink(*read);
    const PastedRtf::Numbers used = PastedRtf::highest(target);
    sink.numberAfter(used.fields, used.keptItems);
    rtf::Reader reader(sink);
    if (reader.feed(std::string_view(rtf.constData(), static_cast<std::size_t>(rtf.size()))) == rtf::Status::NotRtf ||
        reader.finish() != rtf::Status::Ok) {
      return false;
    }
    sink.finish();
  }
  PastedRtf::fit(*read, target);
  copyPictures(*read, *read, true);
  const std::vector<PictureAt> pictures = picturesOf(*read);
  cursor.beginEditBlock();
  for (const PictureAt& picture : pictures) {
    target.addResource(QTextDocument::ImageResource, QUrl(picture.format.name()),
                       read->resource(QTextDocument::ImageResource, QUrl(picture.format.name())));
  }
  const DocumentLists::Near before = DocumentLists::near(target, cursor.selectionStart(), cursor.selectionEnd());
  cursor.removeSelectedText();
  // A pasted paragraph that comes whole, with its mark, brings its format, as the later ones do in Qt's insertion;
  // pasted at a paragraph's start, it is that paragraph's first piece. A paste that ends with a paragraph's mark
  // (an empty paragraph last) leaves the paragraph pasted into its own format for the text after the paste, where
  // Qt would give it the format of that empty paragraph.
  const QTextBlock firstRead = read->begin();
  const bool severalParagraphs = firstRead.next().isValid();
  const bool endsWithMark = severalParagraphs && read->lastBlock().length() == 1;
  const bool wholeFirst = cursor.atBlockStart() && severalParagraphs && !QTextCursor(firstRead).currentTable();
  QTextBlockFormat firstFormat = firstRead.blockFormat();
  firstFormat.setObjectIndex(-1);
  const std::optional<QTextListFormat> firstList =
      firstRead.textList() ? std::optional(firstRead.textList()->format()) : std::nullopt;
  // Qt's copy of a document that starts with a list item begins with an empty paragraph of its own.
  if (firstList) QTextCursor(firstRead).setBlockFormat(firstFormat);
  QTextBlockFormat pastedInto = cursor.blockFormat();
  pastedInto.setObjectIndex(-1);
  const QPointer<QTextList> intoList = cursor.currentList();
  const std::optional<QTextListFormat> intoListFormat = intoList ? std::optional(intoList->format()) : std::nullopt;
  const int start = cursor.position();
  cursor.insertFragment(QTextDocumentFragment(read.get()));
  if (endsWithMark) {
    cursor.setBlockFormat(pastedInto);
    putInList(cursor, intoList, intoListFormat);
  }
  if (wholeFirst) {
    QTextCursor first(target.findBlock(start));
    first.setBlockFormat(firstFormat);
    putInList(first, nullptr, firstList);
  }
  DocumentLists::joinAfterEdit(target, before, DocumentLists::near(target, start, cursor.position()));
  cursor.endEditBlock();
  return true;
}
