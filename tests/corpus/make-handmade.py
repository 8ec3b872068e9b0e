#!/usr/bin/env python3
"""Writes the small RTF files of data/handmade/: the shapes that Word, WordPad and Outlook write, made here by
hand because those programs do not run on this system. Text is encoded with Python's own code-page codecs.

Usage: python3 make-handmade.py [folder]   (default: data/handmade next to this script)
"""

import os
import sys


def hexes(text, codec):
    """`text` as \\'xx escapes of every byte above 0x7F (and of the RTF specials) in `codec`."""
    out = []
    for byte in text.encode(codec):
        if byte >= 0x80 or chr(byte) in "\\{}":
            out.append("\\'%02x" % byte)
        else:
            out.append(chr(byte))
    return "".join(out)


def all_hexes(text, codec):
    """Every byte of a double-byte character as \\'xx, as WordPad writes them (trail bytes below 0x80 too)."""
    out = []
    for ch in text:
        data = ch.encode(codec)
        if len(data) == 1 and data[0] < 0x80 and ch not in "\\{}":
            out.append(ch)
        else:
            out.extend("\\'%02x" % b for b in data)
    return "".join(out)


def wordpad(codepage, charset, font, paragraphs, codec):
    body = "\\par\n".join(all_hexes(p, codec) for p in paragraphs)
    return ("{\\rtf1\\ansi\\ansicpg%d\\deff0\\nouicompat\\deflang1033{\\fonttbl{\\f0\\fnil\\fcharset%d %s;}}\n"
            "{\\*\\generator Riched20 10.0.19041}\\viewkind4\\uc1 \n"
            "\\pard\\sa200\\sl276\\slmult1\\f0\\fs22\\lang9 %s\\par\n}\n"
            % (codepage, charset, all_hexes(font, codec), body))


def word_unicode(codepage, charset, font, paragraphs, codec):
    """Word's form: \\uN for each character, its code-page bytes as the fallback, \\uc2 for double bytes."""
    def run(text):
        out = []
        for ch in text:
            if ord(ch) < 0x80:
                out.append(ch if ch not in "\\{}" else "\\" + ch)
                continue
            data = ch.encode(codec, errors="replace")
            code = ord(ch) if ord(ch) < 0x8000 else ord(ch) - 0x10000
            out.append("\\uc%d\\u%d%s" % (len(data), code, "".join("\\'%02x" % b for b in data)))
        return "".join(out) + "\\uc1 "
    body = "".join("\\pard\\plain \\ltrpar\\ql \\rtlch\\fcs1 \\af0 \\ltrch\\fcs0 \\f1\\hich\\af1\\dbch\\af1\\loch\\f1 "
                   "\\insrsid1 %s\\par\n" % run(p) for p in paragraphs)
    return ("{\\rtf1\\adeflang1025\\ansi\\ansicpg%d\\uc1\\adeff0\\deff0\\stshfdbch1\\stshfloch0\\deflang1033"
            "\\deflangfe1041{\\fonttbl{\\f0\\fbidi \\froman\\fcharset0\\fprq2{\\*\\panose 02020603050405020304}"
            "Times New Roman;}{\\f1\\fbidi \\fmodern\\fcharset%d\\fprq1{\\*\\panose 02020609040205080304}%s"
            "{\\*\\falt ?};}}\n{\\*\\generator Microsoft Word 16.0;}{\\info{\\author x}}\n"
            "\\paperw11906\\paperh16838\\margl1701\\margr1701\\margt1985\\margb1701\\sectd %s}\n"
            % (codepage, charset, hexes(font, codec), body))


FILES = {}

FILES["wordpad-japanese-932.rtf"] = wordpad(
    932, 128, "ＭＳ 明朝", ["日本語の文章です。ソフト表示。", "カタカナ：アイウエオ、ひらがな：あいうえお。"], "cp932")
# Older writers escape only the bytes above 0x7F: a trail byte may stand as itself ("\\'83A").
FILES["word95-japanese-raw-trail.rtf"] = (
    "{\\rtf1\\ansi\\ansicpg932\\deff0{\\fonttbl{\\f0\\fnil\\fcharset128 MS Mincho;}}\n\\pard\\f0 %s\\par\n}\n"
    % hexes("アイウエオ、ソ表十。ｶﾀｶﾅ半角", "cp932"))
FILES["wordpad-chinese-936.rtf"] = wordpad(936, 134, "宋体", ["简体中文：我们爱学习，北京欢迎你。"], "gbk")
FILES["wordpad-chinese-950.rtf"] = wordpad(950, 136, "新細明體", ["繁體中文：臺灣的風景很美麗。"], "cp950")
FILES["wordpad-korean-949.rtf"] = wordpad(949, 129, "굴림", ["한국어: 안녕하세요, 세계!"], "cp949")
FILES["wordpad-russian-1251.rtf"] = wordpad(1251, 204, "Calibri", ["Съешь же ещё этих мягких булок — №1."], "cp1251")
FILES["word-japanese-unicode.rtf"] = word_unicode(
    932, 128, "ＭＳ 明朝", ["日本語とEnglish、そして「引用」。", "表示ソフト十"], "cp932")
FILES["word-korean-unicode.rtf"] = word_unicode(949, 129, "바탕", ["대한민국의 수도는 서울입니다."], "cp949")

# One document, a font of each charset: each run's \'xx bytes belong to its font's code page.
CHARSETS = [  # (fcharset, codec, sample)
    (0, "cp1252", "Français: œuvre, café, €"),
    (204, "cp1251", "Русский: ёжик"),
    (161, "cp1253", "Ελληνικά: αβγδ"),
    (162, "cp1254", "Türkçe: ğüşıöç"),
    (177, "cp1255", "עברית"),
    (178, "cp1256", "العربية"),
    (186, "cp1257", "Lietuvių: ąčęėįšųūž"),
    (163, "cp1258", "Ti\u00ea\u0301ng Vi\u00ea\u0323t: Đơn ư ă â"),
    (238, "cp1250", "Polski: zażółć gęślą jaźń"),
    (222, "cp874", "ภาษาไทย"),
    (128, "cp932", "日本語"),
    (134, "gbk", "中文"),
    (136, "cp950", "中文繁體"),
    (129, "cp949", "한국어"),
    (77, "mac_roman", "Mac: ∂ƒ©˙∆˚"),
    (255, "cp437", "OEM: ░▒▓ ÇüéâäàåçêëèïîìÄÅ"),
]
fonts = "".join("{\\f%d\\fnil\\fcharset%d Font%d;}" % (i + 1, cs, i + 1) for i, (cs, _, _) in enumerate(CHARSETS))
runs = "".join("\\f%d %s\\par\n" % (i + 1, all_hexes(text, codec)) for i, (_, codec, text) in enumerate(CHARSETS))
FILES["word-charsets.rtf"] = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}%s}\n\\pard %s}\n" % (
    fonts, runs)

# \cpg names a font's code page directly, beside (and before) its \fcharset.
FILES["word-cpg.rtf"] = (
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\cpg866 Terminal;}{\\f2\\cpg1251\\fcharset0 Arial Cyr;}"
    "}\n\\pard\\f1 %s\\par\\f2 %s\\par}\n"
    % (all_hexes("Досовский текст", "cp866"), all_hexes("Текст 1251", "cp1251")))

FILES["utf8-65001.rtf"] = (
    "{\\rtf1\\ansi\\ansicpg65001\\deff0{\\fonttbl{\\f0\\fnil Arial;}}\n\\pard\\f0 %s\\par\n%s\\par\n}\n"
    % (all_hexes("UTF-8 как \\'xx: 日本語 Ελληνικά 😀", "utf-8"), "Raw bytes: " + "Обычный текст 中文".encode("utf-8").decode("latin-1")))

FILES["mac-roman.rtf"] = "{\\rtf1\\mac\\deff0{\\fonttbl{\\f0\\fnil Geneva;}}\n\\pard\\f0 %s\\par}\n" % all_hexes(
    "Mac Roman: café, naïve, “curly”, ™ ◊", "mac_roman")

FILES["mac-pages.rtf"] = (
    "{\\rtf1\\mac\\ansicpg10000\\deff0{\\fonttbl{\\f0\\fnil Geneva;}{\\f1\\fnil\\fcharset85 Greek;}"
    "{\\f2\\fnil\\fcharset86 Turkish;}{\\f3\\fnil\\cpg10082 Croatian;}}\n"
    "\\pard\\f1 %s\\par\n\\pard\\f2 %s\\par\n\\pard\\f3 %s\\par\n}\n" % (
        hexes("Ελληνικά: Καλημέρα κόσμε", "mac_greek"), hexes("Türkçe: Günaydın, İstanbul ğüşıöç", "mac_turkish"),
        hexes("Hrvatski: Dobro jutro, čćžšđ ČĆŽŠĐ", "mac_croatian")))

FILES["word-notes-places.rtf"] = (
    "{\\rtf1\\ansi\\ansicpg932\\deff0{\\fonttbl{\\f0\\fnil\\fcharset128 MS Mincho;}{\\f1\\froman\\fcharset0 Times New Roman;}}\n"
    "{\\stylesheet{\\s0 Normal;}{\\*\\cs15 \\super footnote reference;}}\\ftnbj\\ftnstart4\\aenddoc\\aftnnar\n"
    "\\pard\\plain\\f1 {\\b Bold run with a note{\\cs15\\super\\chftn{\\footnote \\pard\\plain\\f1\\fs20 {\\cs15\\super\\chftn} "
    "First paragraph of the note.\\par \\pard Its second paragraph.}} still bold} after.\\par\n"
    "\\trowd\\cellx3000\\cellx6000\\pard\\intbl Cell with a note{\\cs15\\super\\chftn{\\footnote \\pard\\plain\\f1\\fs20 "
    "{\\cs15\\super\\chftn} Note from a cell.}}\\cell Other cell\\cell\\row\n"
    "\\pard\\f0 %s{\\cs15\\super\\chftn{\\footnote \\pard\\plain\\f0\\fs20 {\\cs15\\super\\chftn} %s}}%s\\par\n"
    "\\pard\\f1 A note with a field{\\cs15\\super\\chftn{\\footnote \\pard\\plain\\f1\\fs20 {\\cs15\\super\\chftn} See "
    "{\\field{\\*\\fldinst HYPERLINK \\\\l \"x\"}{\\fldrslt the link}} here.}} and an endnote"
    "{\\cs15\\super\\chftn{\\footnote\\ftnalt \\pard\\plain\\f1\\fs20 {\\cs15\\super\\chftn} The end note.}}.\\par\n}\n" % (
        all_hexes("日本語の本文", "cp932"), all_hexes("注の日本語テキスト。", "cp932"), all_hexes("です。", "cp932")))

FILES["word-symbol-fonts.rtf"] = (
    "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}{\\f1\\ftech\\fcharset2 Symbol;}"
    "{\\f2\\fnil\\fcharset2 Wingdings;}}\n"
    "\\pard\\f0 Greek in Symbol: {\\f1 a b g} and signs {\\f1\\'b1 \\'b3 \\'d6 \\'a5 \\'e0}.\\par\n"
    "\\pard Wingdings boxes {\\f2\\'fe \\'a8 \\'fc} and a field: "
    "{\\field{\\*\\fldinst SYMBOL 183 \\\\f \"Symbol\" \\\\s 12}{\\fldrslt{\\f1\\'b7}}}.\\par\n}\n")

FILES["word-hidden.rtf"] = (
    "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\froman\\fcharset204 Times New Roman;}}\n"
    "\\pard\\plain\\f0\\fs24 Shown {\\v hidden in a group} shown again \\v then hidden \\v0 and visible.\\par\n"
    "\\pard %s {\\v\\'f1\\'ea\\'f0\\'fb\\'f2\\'ee} %s\\par\n}\n" % (all_hexes("Видно", "cp1251"), all_hexes("конец", "cp1251")))

FILES["word-footnotes.rtf"] = (
    "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}}\n"
    "{\\stylesheet{\\s0 Normal;}{\\*\\cs15 \\super footnote reference;}}\\ftnbj\\aenddoc\\aftnnrlc\n"
    "\\pard\\plain\\f0\\fs24 Body text with a note{\\cs15\\super\\chftn{\\footnote \\pard\\plain\\f0\\fs20 "
    "{\\cs15\\super\\chftn} The footnote's text.}} and on.\\par\n"
    "\\pard A second{\\cs15\\super\\chftn{\\footnote\\ftnalt \\pard\\plain\\f0\\fs20 {\\cs15\\super\\chftn} An endnote.}}"
    " with an endnote.\\par\n"
    "\\pard A custom mark{\\super *}{\\footnote \\pard\\plain\\f0\\fs20 {\\super *} Starred note.} here.\\par\n}\n")

# Some producers switch formatting with \* in the middle of a run's group.
FILES["mid-group-star.rtf"] = (
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}{\\f2 Courier;}}\n"
    "\\pard{\\loch\\f2 \\i0\\b0\\*\\cs7 kept text after a star} and after the group.\\par\n"
    "\\pard{\\*\\unknowndest skipped}{\\b\\*\\cs8 bold kept}\\par\n}\n")

depth = 2000
FILES["deep-nesting.rtf"] = (
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\n\\pard Before. " + "{" * depth + "Deep inside." + "}" * depth +
    " After the deep groups.\\par\n\\pard" + "{\\b " * 700 + "bold" + "}" * 700 + " and a last paragraph.\\par\n}\n")

html_tags = "".join("{\\*\\htmltag%d <div>}" % (i % 50) for i in range(600))
FILES["outlook-html.rtf"] = (
    "{\\rtf1\\ansi\\ansicpg1252\\fromhtml1 \\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}{\\f1\\fmodern Courier New;}}\n"
    "{\\*\\htmltag19 <html>}{\\*\\htmltag34 <head>}{\\*\\htmltag161 <title>}{\\*\\htmltag241 </title>}\n"
    "{\\*\\htmltag50 <body>}\\htmlrtf {\\htmlrtf0 Hello from Outlook,\n{\\*\\htmltag116 <br>}\\htmlrtf \\line\n"
    "\\htmlrtf0 " + "{" * 900 + html_tags + "nested message text" + "}" * 900 +
    "{\\*\\htmltag148 </p>}\\htmlrtf \\par\n\\htmlrtf0 Regards.\\htmlrtf }\\htmlrtf0 \n"
    "{\\*\\htmltag58 </body>}{\\*\\htmltag27 </html>}}\n")

# The text of a nested table's cells inside \*\nesttableprops, as some producers write it.
FILES["nesttableprops.rtf"] = (
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\n"
    "\\trowd\\cellx3000\\cellx6000\\pard\\intbl Outer one\\cell\\pard\\intbl\\itap1 Outer two:\\par\n"
    "{\\*\\nesttableprops\\trowd\\cellx1000\\cellx2000\\pard\\intbl\\itap2 Nested A\\nestcell Nested B\\nestcell"
    "\\nestrow}{\\nonesttables\\par }\\cell\\row\n\\pard After the table.\\par\n}\n")

FILES["listtext-after-blanks.rtf"] = (
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}{\\f1\\fnil\\fcharset2 Symbol;}}\n"
    "{\\*\\listtable{\\list\\listtemplateid1{\\listlevel\\levelnfc23\\levelstartat1{\\leveltext\\'01\\u8226 ?;}"
    "{\\levelnumbers;}}\\listid7}}{\\*\\listoverridetable{\\listoverride\\listid7\\listoverridecount0\\ls1}}\n"
    "\\pard\\ls1\\ilvl0  {\\listtext\\f1 \\'b7\\tab}First item\\par\n"
    "\\pard\\ls1\\ilvl0 \t {\\listtext\\f1 \\'b7\\tab}Second item\\par\n"
    "\\pard Plain paragraph.\\par\n}\n")

# --- fonts, paragraph and character formats, styles and tables in the shapes Word, WordPad and TextEdit write

WORD_FONTS = (
    "{\\fonttbl{\\f0\\fbidi \\froman\\fcharset0\\fprq2{\\*\\panose 02020603050405020304}Times New Roman;}"
    "{\\f1\\fbidi \\fswiss\\fcharset204\\fprq2{\\*\\panose 020b0604020202020204}Arial{\\*\\falt Helvetica};}"
    "{\\f2\\fbidi \\froman\\fcharset2\\fprq2{\\*\\panose 05050102010706020507}Symbol;}"
    "{\\f3\\fbidi \\fmodern\\fcharset0\\fprq1{\\*\\panose 02070309020205020404}Courier New;}"
    "{\\f4\\fbidi \\fswiss\\fcharset0\\fprq2{\\*\\panose 020f0502020204030204}Calibri;}}\n")
WORD_COLORS = ("{\\colortbl;\\red0\\green0\\blue0;\\red0\\green0\\blue255;\\red255\\green0\\blue0;\\red255\\green255\\blue0;"
               "\\red192\\green192\\blue192;\\red0\\green128\\blue0;}\n")

FILES["word-formats.rtf"] = (
    "{\\rtf1\\adeflang1025\\ansi\\ansicpg1251\\uc1\\adeff0\\deff4\\stshfdbch0\\stshfloch4\\deflang1049\n" + WORD_FONTS +
    WORD_COLORS + "{\\*\\generator Microsoft Word 16.0;}\\paperw11906\\paperh16838\\margl1701\\margr850\n"
    "\\pard\\plain \\ltrpar\\ql \\li0\\ri0\\sa160\\sl259\\slmult1\\fs22 Default font, text without a font of its "
    "own.\\par\n"
    "\\pard \\ltrpar\\qc \\sb240\\sa120\\sl-360\\slmult0 \\f1\\fs28 " + hexes("Точно 18 пунктов, по центру.", "cp1251") +
    "\\par\n"
    "\\pard \\ltrpar\\qj \\li720\\ri360\\fi-360\\sl360\\slmult0 \\f0\\fs24 At least 18 points, justified, with a "
    "hanging first line that runs on long enough to wrap at least once on a page of this width.\\par\n"
    "\\pard \\ltrpar\\ql \\sl360\\slmult1 Double spaced: one and a half lines.\\par\n"
    "\\pard \\ltrpar\\tx1440\\tqc\\tx4680\\tqr\\tldot\\tx9360 Left\\tab Centre\\tab Right after dots\\par\n"
    "\\pard \\ltrpar\\tqdec\\tlhyph\\tx3000\\tb6000\\tqr\\tlul\\tx8000 Item\\tab 12.50\\tab 7\\par\n"
    "\\pard \\ltrpar\\sa160 \\cf0 Automatic, \\cf1 black, \\cf2 blue, \\cf3 red\\cf0 , automatic again.\\par\n"
    "\\pard {\\highlight4 highlighted} {\\chcbpat5\\cb5 shaded} {\\cf3\\highlight6 red on green}\\par\n"
    "\\pard {\\caps all caps} {\\scaps Small Caps} {\\strike struck} {\\striked1 doubly struck} "
    "{\\super super}{\\sub sub}\\par\n"
    "\\pard {\\ul single} {\\ulw words only} {\\uldb double} {\\uld dotted} {\\uldash dashed} {\\ulth thick} "
    "{\\ulwave wavy} {\\uldashd dash dot}\\par\n"
    "\\pard {\\expndtw40\\expnd8 expanded} {\\expndtw-10\\expnd-2 condensed} {\\charscalex80 scaled 80} "
    "{\\charscalex150 scaled 150}\\par\n"
    "\\pard {\\f2 abg} {\\f3\\fs20 Courier ten} {\\f1\\b\\i " + hexes("Жирный курсив", "cp1251") + "}\\par\n"
    "\\pard E=mc\\super 2{\\par}\n\\pard\\plain \\nosupersub After a raised mark.\\par\n}\n")

WORD_STYLES = (
    "{\\stylesheet{\\ql \\li0\\ri0\\sa160\\sl259\\slmult1\\widctlpar\\f4\\fs22\\lang1033 \\snext0 \\sqformat Normal;}"
    "{\\s1\\ql \\li0\\ri0\\sb240\\sa60\\keepn\\widctlpar\\outlinelevel0\\b\\f1\\fs32\\cf2 \\sbasedon0 \\snext0 "
    "\\slink15 \\sqformat heading 1;}"
    "{\\s2\\ql \\li0\\ri0\\sb120\\sa60\\keepn\\outlinelevel1\\i\\f1\\fs28 \\sbasedon0 \\snext0 \\sqformat heading 2;}"
    "{\\*\\cs10 \\additive \\ssemihidden Default Paragraph Font;}"
    "{\\*\\cs15 \\additive \\b\\cf3 \\sbasedon10 Strong Red;}"
    "{\\s20\\qc \\li0\\ri0\\sa160\\i\\f0\\fs20 \\sbasedon0 \\snext0 Caption;}}\n")

# Word repeats a style's formatting in each paragraph and run that uses it.
FILES["word-styles.rtf"] = (
    "{\\rtf1\\ansi\\ansicpg1252\\uc1\\deff0\\deflang1033\n" + WORD_FONTS + WORD_COLORS + WORD_STYLES +
    "\\pard\\plain \\s1\\ql \\li0\\ri0\\sb240\\sa60\\keepn\\outlinelevel0 \\b\\f1\\fs32\\cf2 The first heading\\par\n"
    "\\pard\\plain \\ql \\li0\\ri0\\sa160\\sl259\\slmult1 \\f4\\fs22 Body text in the Normal style, with "
    "{\\b\\f4\\fs22\\cf3 bold red words} inside.\\par\n"
    "\\pard\\plain \\s2\\ql \\li0\\ri0\\sb120\\sa60\\keepn\\outlinelevel1 \\i\\f1\\fs28 A second-level heading\\par\n"
    "\\pard\\plain \\s20\\qc \\li0\\ri0\\sa160 \\i\\f0\\fs20 A caption\\par\n"
    "\\pard\\plain \\ql \\li0\\ri0\\sa160\\sl259\\slmult1 \\f4\\fs22 Last paragraph.\\par\n}\n")

# Paragraphs that name a style and state nothing of it themselves, as hand-written and generated files do.
FILES["styles-alone.rtf"] = (
    "{\\rtf1\\ansi\\ansicpg1252\\uc1\\deff0\\deflang1033\n" + WORD_FONTS + WORD_COLORS + WORD_STYLES +
    "\\pard\\plain \\s2 A second-level heading that states nothing of its own\\par\n"
    "\\pard\\plain \\s20 A caption from its style alone\\par\n"
    "\\pard\\plain Normal from the style sheet alone, {\\cs15\\b\\f4\\fs22\\cf3 a character style} in it.\\par\n}\n")

FILES["word-tables.rtf"] = (
    "{\\rtf1\\ansi\\ansicpg1252\\uc1\\deff0\n" + WORD_FONTS + WORD_COLORS +
    "\\pard\\plain Irregular rows, merges, borders and shading:\\par\n"
    "\\trowd \\irow0\\irowband0\\ts11\\trgaph108\\trleft-108\\trbrdrt\\brdrs\\brdrw10 \\trbrdrl\\brdrs\\brdrw10 "
    "\\trbrdrb\\brdrs\\brdrw10 \\trbrdrr\\brdrs\\brdrw10 \\trftsWidth1\n"
    "\\clvertalt\\clbrdrt\\brdrs\\brdrw10 \\clbrdrl\\brdrs\\brdrw10 \\clbrdrb\\brdrs\\brdrw10 \\clbrdrr\\brdrs\\brdrw10 "
    "\\clcbpat5\\cltxlrtb\\clftsWidth3\\clwWidth3000 \\cellx2892"
    "\\clvertalt\\clbrdrt\\brdrs\\brdrw10 \\clbrdrl\\brdrs\\brdrw10 \\clbrdrb\\brdrs\\brdrw10 \\clbrdrr\\brdrs\\brdrw10 "
    "\\cltxlrtb\\clftsWidth3\\clwWidth6000 \\cellx8892\n"
    "\\pard\\plain \\intbl Wide shaded\\cell Two cells in this row\\cell \\row\n"
    "\\trowd \\irow1\\irowband1\\trgaph108\\trleft-108\n"
    "\\clvmgf\\clbrdrt\\brdrs\\brdrw10 \\clbrdrl\\brdrs\\brdrw10 \\clbrdrb\\brdrs\\brdrw10 \\clbrdrr\\brdrs\\brdrw10 "
    "\\cellx1892"
    "\\clmgf\\clbrdrt\\brdrs\\brdrw10 \\clbrdrl\\brdrs\\brdrw10 \\clbrdrb\\brdrs\\brdrw10 \\clbrdrr\\brdrs\\brdrw10 "
    "\\cellx3892"
    "\\clmrg\\clbrdrt\\brdrs\\brdrw10 \\clbrdrl\\brdrs\\brdrw10 \\clbrdrb\\brdrs\\brdrw10 \\clbrdrr\\brdrs\\brdrw10 "
    "\\cellx5892"
    "\\clbrdrt\\brdrdb\\brdrw15 \\clbrdrl\\brdrs\\brdrw10 \\clbrdrb\\brdrs\\brdrw10 \\clbrdrr\\brdrs\\brdrw10 "
    "\\clcbpat4\\cellx8892\n"
    "\\pard\\plain \\intbl Tall\\cell Merged across two\\cell \\cell Yellow\\cell \\row\n"
    "\\trowd \\irow2\\irowband2\\lastrow \\trgaph108\\trleft-108\n"
    "\\clvmrg\\clbrdrt\\brdrs\\brdrw10 \\clbrdrl\\brdrs\\brdrw10 \\clbrdrb\\brdrs\\brdrw10 \\clbrdrr\\brdrs\\brdrw10 "
    "\\cellx1892"
    "\\clbrdrt\\brdrs\\brdrw10 \\clbrdrl\\brdrs\\brdrw10 \\clbrdrb\\brdrs\\brdrw10 \\clbrdrr\\brdrs\\brdrw10 "
    "\\cellx8892\n"
    "\\pard\\plain \\intbl \\cell Holds a nested table:\\par\n"
    "\\pard\\plain \\intbl\\itap2 Inner A\\nestcell Inner B\\nestcell \\pard\\plain \\intbl\\itap2 "
    "{\\*\\nesttableprops\\trowd \\trgaph108\\clbrdrt\\brdrs\\brdrw10 \\clbrdrl\\brdrs\\brdrw10 "
    "\\clbrdrb\\brdrs\\brdrw10 \\clbrdrr\\brdrs\\brdrw10 \\cellx2000\\clbrdrt\\brdrs\\brdrw10 \\clbrdrl\\brdrs\\brdrw10 "
    "\\clbrdrb\\brdrs\\brdrw10 \\clbrdrr\\brdrs\\brdrw10 \\cellx5000\\nestrow}{\\nonesttables\\par }\n"
    "\\pard\\plain \\intbl\\itap1 After it.\\cell \\row\n"
    "\\pard\\plain After the table.\\par\n}\n")

FILES["wordpad-formats.rtf"] = (
    "{\\rtf1\\ansi\\ansicpg1251\\deff0\\nouicompat\\deflang1049{\\fonttbl{\\f0\\fnil\\fcharset204 Calibri;}"
    "{\\f1\\fswiss\\fprq2\\fcharset204 Arial;}{\\f2\\fnil\\fcharset2 Symbol;}}\n"
    "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green77\\blue187;}\n"
    "{\\*\\generator Riched20 10.0.19041}\\viewkind4\\uc1 \n"
    "\\pard\\sa200\\sl276\\slmult1\\f0\\fs22\\lang1049 " + hexes("Обычный текст WordPad.", "cp1251") + "\\par\n"
    "\\pard\\sa200\\sl276\\slmult1\\qc\\cf1\\b\\f1\\fs28 " + hexes("Красный заголовок", "cp1251") +
    "\\cf0\\b0\\f0\\fs22\\par\n"
    "\\pard\\li720\\sa200\\sl276\\slmult1\\tx2880\\tx5760 A\\tab B\\tab C\\par\n"
    "\\pard\\sa200\\sl276\\slmult1\\ul underline\\ulnone , \\strike strike\\strike0 , \\i italic\\i0 , "
    "\\super 2\\nosupersub , \\cf2 blue\\cf0 , {\\f2 pqr}\\par\n}\n")

FILES["textedit-formats.rtf"] = (
    "{\\rtf1\\ansi\\ansicpg1252\\cocoartf2639\n\\cocoatextscaling0\\cocoaplatform0{\\fonttbl\\f0\\fswiss\\fcharset0 "
    "Helvetica;\\f1\\fswiss\\fcharset0 Helvetica-Bold;\\f2\\fnil\\fcharset0 Menlo-Regular;}\n"
    "{\\colortbl;\\red255\\green255\\blue255;\\red251\\green0\\blue7;\\red0\\green0\\blue0;}\n"
    "{\\*\\expandedcolortbl;;\\cssrgb\\c100000\\c0\\c0;\\cssrgb\\c0\\c0\\c0;}\n"
    "\\paperw11900\\paperh16840\\margl1440\\margr1440\\vieww11520\\viewh8400\\viewkind0\n"
    "\\pard\\tx566\\tx1133\\tx1700\\tx2267\\tx2834\\tx3401\\tx3968\\tx4535\\tx5102\\tx5669\\tx6236\\tx6803"
    "\\pardirnatural\\partightenfactor0\n\n\\f0\\fs24 \\cf0 Plain Helvetica from TextEdit.\\\n"
    "\\pard\\tx566\\tx1133\\pardirnatural\\qc\\partightenfactor0\n\\cf0 Centred line\\\n"
    "\\pard\\pardeftab720\\sl360\\sa240\\partightenfactor0\n\n\\f1\\b \\cf2 Bold red,\\f0\\b0 \\cf0  then "
    "\\f2\\fs22 code\\f0\\fs24  and \\ul underlined\\ulnone .\\\n"
    "\\pard\\tqr\\tx8000\\pardirnatural\\partightenfactor0\n\\cf0 Name\\tab 1\\\n}\n")


# Word's structure: page and section properties, headers and footers, lists of a list table with their
# \listtext labels, a link, a page field, bookmarks, a comment, a metafile, a PNG with its picture properties, an
# embedded object with its result, and a second section in landscape. The header is in a font the body does not use.
WMF = "0100090000035a00000000001000000000000400000003010800050000000b0200000000050000000c02e803e803"
FILES["word-structure.rtf"] = (
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\froman\\fcharset0 Times New Roman;}"
    "{\\f1\\fnil\\fcharset2 Symbol;}{\\f2\\fswiss\\fcharset0 Arial;}}\n"
    "{\\*\\listtable{\\list\\listtemplateid1{\\listlevel\\levelnfc0\\levelstartat1{\\leveltext\\'02\\'00.;}"
    "{\\levelnumbers\\'01;}\\fi-360\\li720}{\\listlevel\\levelnfc4\\levelstartat1{\\leveltext\\'02\\'01);}"
    "{\\levelnumbers\\'01;}\\fi-360\\li1440}\\listid11}{\\list\\listtemplateid2{\\listlevel\\levelnfc23"
    "{\\leveltext\\'01\\u-3913 ?;}{\\levelnumbers;}\\f1\\fi-360\\li720}\\listid12}}\n"
    "{\\*\\listoverridetable{\\listoverride\\listid11\\listoverridecount0\\ls1}{\\listoverride\\listid12"
    "\\listoverridecount0\\ls2}}\n"
    "{\\info{\\title Structure}{\\author Tester}}\\paperw11906\\paperh16838\\margl1134\\margr1701\\margt1417"
    "\\margb1134\\gutter0\n\\sectd\\pgwsxn11906\\pghsxn16838\\marglsxn1134\\margrsxn1701\\margtsxn1417"
    "\\margbsxn1134\\headery709\\footery709\n"
    "{\\header\\pard\\plain\\qc\\f2 Running head of the report\\par}\n"
    "{\\footer\\pard\\plain\\qr Page {\\field{\\*\\fldinst  PAGE }{\\fldrslt 1}}\\par}\n"
    "\\pard\\plain Introduction with {\\*\\bkmkstart intro}a bookmark{\\*\\bkmkend intro} and a "
    "{\\field{\\*\\fldinst HYPERLINK \"https://example.org/report\"}{\\fldrslt {\\ul\\cf0 link}}}.\\par\n"
    "{\\listtext\\pard\\plain 1.\\tab}\\pard\\plain\\ls1\\ilvl0\\fi-360\\li720 First step\\par\n"
    "{\\listtext\\pard\\plain a)\\tab}\\pard\\plain\\ls1\\ilvl1\\fi-360\\li1440 Detail of the first\\par\n"
    "{\\listtext\\pard\\plain 2.\\tab}\\pard\\plain\\ls1\\ilvl0\\fi-360\\li720 Second step\\par\n"
    "{\\listtext\\pard\\plain\\f1 \\'b7\\tab}\\pard\\plain\\ls2\\ilvl0\\fi-360\\li720 A bullet\\par\n"
    "\\pard\\plain Noted{\\*\\atnid T}{\\*\\atnauthor Tester}\\chatn{\\*\\annotation{\\*\\atnref 1}\\pard\\plain "
    "A comment.\\par} text.\\par\n"
    "\\pard\\plain A metafile: {\\pict\\wmetafile8\\picw2646\\pich1764\\picwgoal1500\\pichgoal1000\n" + WMF + "}\\par\n"
    "\\pard\\plain A PNG: {\\*\\shppict{\\pict{\\*\\picprop\\shplid1025{\\sp{\\sn shapeType}{\\sv 75}}}"
    "\\picscalex100\\picscaley100\\picw4\\pich3\\picwgoal600\\pichgoal450\\pngblip{\\*\\blipuid 0a0b}\n"
    "89504e470d0a1a0a0000000d49484452000000100000000c0802000000e485aad60000001549444154789c6338212747126218d530aa013b020080ecc301ab11"
    "bfcd0000000049454e44ae426082}}{\\nonshppict{\\pict\\wmetafile8\\picwgoal600\\pichgoal450 " + WMF + "}}\\par\n"
    "\\pard\\plain An object: {\\object\\objemb\\objw1200\\objh800{\\*\\objclass Paint.Picture}"
    "{\\*\\objdata 01050000020000000e000000}{\\result{\\pict\\wmetafile8\\picwgoal1200\\pichgoal800 " + WMF + "}}}\\par\n"
    "\\sect\\sectd\\lndscpsxn\\pgwsxn16838\\pghsxn11906\\marglsxn1417\\margrsxn1417\\margtsxn1134\\margbsxn1134\n"
    "{\\header\\pard\\plain Landscape head\\par}\n"
    "\\pard\\plain The landscape section.\\par\n}\n")

# Fields whose results run on from one table cell into the next, as Word writes a field that takes in cells: a
# link over two cells, and a reference whose result takes two paragraphs of the next cell.
FILES["word-fields-across-cells.rtf"] = (
    "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\froman\\fcharset0 Times New Roman;}}\n"
    "\\pard\\plain {\\*\\bkmkstart target}The target{\\*\\bkmkend target}.\\par\n"
    "\\trowd\\trgaph108\\cellx3000\\cellx6000\\cellx9000\n"
    "\\pard\\plain\\intbl {\\field{\\*\\fldinst HYPERLINK \"https://example.org/cells\"}{\\fldrslt {\\ul linked}\\cell {\\ul on}}}"
    "\\cell\\pard\\plain\\intbl plain\\cell\\row\n"
    "\\trowd\\trgaph108\\cellx3000\\cellx6000\\cellx9000\n"
    "\\pard\\plain\\intbl See {\\field{\\*\\fldinst  REF target \\\\h }{\\fldrslt The\\cell target\\par again}}\\cell"
    "\\pard\\plain\\intbl last\\cell\\row\n"
    "\\pard\\plain After the table.\\par\n}\n")

# Fields whose results run on past the end of a table row into the next row: a link whose text begins in a
# row's last cell and ends in the next row's first, and a reference whose result takes in two cells and a row end.
FILES["word-fields-across-rows.rtf"] = (
    "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\froman\\fcharset0 Times New Roman;}}\n"
    "\\pard\\plain {\\*\\bkmkstart target}The target{\\*\\bkmkend target}.\\par\n"
    "\\trowd\\trgaph108\\cellx3000\\cellx6000\n"
    "\\pard\\plain\\intbl one\\cell\\pard\\plain\\intbl {\\field{\\*\\fldinst HYPERLINK \"https://example.org/rows\"}"
    "{\\fldrslt {\\ul linked}\\cell\\row\n"
    "\\trowd\\trgaph108\\cellx3000\\cellx6000\n"
    "\\pard\\plain\\intbl {\\ul on}}}\\cell\\pard\\plain\\intbl last\\cell\\row\n"
    "\\trowd\\trgaph108\\cellx3000\\cellx6000\n"
    "\\pard\\plain\\intbl See {\\field{\\*\\fldinst  REF target \\\\h }{\\fldrslt The\\cell end\\cell\\row\n"
    "\\trowd\\trgaph108\\cellx3000\\cellx6000\n"
    "\\pard\\plain\\intbl target}}\\cell\\pard\\plain\\intbl last\\cell\\row\n"
    "\\pard\\plain After the table.\\par\n}\n")

# Fonts whose entries name no charset, as simple generators write them: their bytes are in the file's code page,
# in the text, a header and a footnote alike.
FILES["fonts-without-charset.rtf"] = (
    "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}{\\f1\\fswiss Arial;}}\n"
    "{\\header\\pard\\plain\\f1 En-t\\\'eate d\\\'e9t\\\'e9\\par}\n"
    "\\pard\\plain Caf\\\'e9 cr\\\'e8me{\\super\\chftn}{\\*\\footnote\\pard\\plain{\\super\\chftn} "
    "\\f1 Br\\\'fbl\\\'e9e, na\\\'efve\\par}.\\par\n"
    "\\pard\\plain\\f1 Fa\\\'e7ade\\par\n}\n")


# WordPad's older numbering (\pn) and its page, as WordPad writes them.
FILES["wordpad-structure.rtf"] = (
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\nouicompat\\deflang1033{\\fonttbl{\\f0\\fnil\\fcharset0 Calibri;}"
    "{\\f1\\fnil\\fcharset2 Symbol;}}\n{\\*\\generator Riched20 10.0.19041}\\paperw12240\\paperh15840"
    "\\margl1800\\margr1800\\viewkind4\\uc1 \n"
    "\\pard\\sa200\\sl276\\slmult1\\f0\\fs22\\lang9 Shopping:\\par\n"
    "\\pard{\\pntext\\f1\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'b7}}\\fi-360\\li720\\sa200\\sl276"
    "\\slmult1 Bread\\par\n{\\pntext\\f1\\'b7\\tab}Milk\\par\n"
    "\\pard\\sa200\\sl276\\slmult1 Done.\\par\n}\n")


# WordPad's numbered lists: numbers, letters and roman numbers with their texts after the number, a list that
# a plain paragraph interrupts (numbering starts again), and one that comes back with another look.
FILES["wordpad-numbering.rtf"] = (
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\nouicompat\\deflang1033{\\fonttbl{\\f0\\fnil\\fcharset0 Calibri;}}\n"
    "{\\*\\generator Riched20 10.0.19041}\\viewkind4\\uc1 \n"
    "\\pard\\sa200\\sl276\\slmult1\\f0\\fs22\\lang9 Steps:\\par\n"
    "\\pard{\\pntext\\f0 1.\\tab}{\\*\\pn\\pnlvlbody\\pnf0\\pnindent0\\pnstart1\\pndec{\\pntxta.}}\n"
    "\\fi-360\\li720\\sa200\\sl276\\slmult1 Open the lid\\par\n"
    "{\\pntext\\f0 2.\\tab}Pour the water\\par\n{\\pntext\\f0 3.\\tab}Close it\\par\n"
    "\\pard\\sa200\\sl276\\slmult1 Then:\\par\n"
    "\\pard{\\pntext\\f0 a)\\tab}{\\*\\pn\\pnlvlbody\\pnf0\\pnindent0\\pnstart1\\pnlcltr{\\pntxta)}}\n"
    "\\fi-360\\li720\\sa200\\sl276\\slmult1 Wait\\par\n{\\pntext\\f0 b)\\tab}Drink\\par\n"
    "\\pard{\\pntext\\f0 IV.\\tab}{\\*\\pn\\pnlvlbody\\pnf0\\pnindent0\\pnstart4\\pnucrm{\\pntxta.}}\n"
    "\\fi-360\\li720\\sa200\\sl276\\slmult1 Fourth\\par\n{\\pntext\\f0 V.\\tab}Fifth\\par\n"
    "\\pard\\sa200\\sl276\\slmult1 Between.\\par\n"
    "\\pard{\\pntext\\f0 1.\\tab}{\\*\\pn\\pnlvlbody\\pnf0\\pnindent0\\pnstart1\\pndec{\\pntxta.}}\n"
    "\\fi-360\\li720\\sa200\\sl276\\slmult1 Again\\par\n"
    "\\pard\\sa200\\sl276\\slmult1 Done.\\par\n}\n")

# An older word processor's outline numbering: the section's levels (\pnseclvlN), headings that name their
# level (\pnlvlN) with their own group, and a bullet item with its symbol before the text (\pntxtb).
FILES["word95-numbering.rtf"] = (
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}{\\f3\\froman\\fcharset2 Symbol;}}\n"
    "{\\stylesheet{\\fs20 Normal;}{\\s1\\sb240\\b\\fs28 heading 1;}{\\s2\\sb120\\b\\fs24 heading 2;}}\n"
    "\\paperw11906\\paperh16838\\margl1440\\margr1440\\sectd \\linex0\\endnhere "
    "{\\*\\pnseclvl1\\pnucrm\\pnstart1\\pnindent720\\pnhang{\\pntxta .}}"
    "{\\*\\pnseclvl2\\pnucltr\\pnstart1\\pnindent720\\pnhang{\\pntxta .}}"
    "{\\*\\pnseclvl3\\pndec\\pnstart1\\pnindent720\\pnhang{\\pntxta .}}\n"
    "{\\pntext\\pard\\plain\\b\\fs28 I.\\tab}\\pard\\plain \\s1\\fi-720\\li720\\sb240"
    "{\\*\\pn \\pnlvl1\\pnucrm\\pnstart1\\pnindent720\\pnhang{\\pntxta .}}\\b\\fs28 Introduction\\par\n"
    "{\\pntext\\pard\\plain\\b A.\\tab}\\pard\\plain \\s2\\fi-720\\li1440\\sb120"
    "{\\*\\pn \\pnlvl2\\pnucltr\\pnstart1\\pnindent720\\pnhang{\\pntxta .}}\\b Scope\\par\n"
    "{\\pntext\\pard\\plain\\b B.\\tab}\\pard\\plain \\s2\\fi-720\\li1440\\sb120"
    "{\\*\\pn \\pnlvl2\\pnucltr\\pnstart1\\pnindent720\\pnhang{\\pntxta .}}\\b Terms\\par\n"
    "{\\pntext\\pard\\plain\\b\\fs28 II.\\tab}\\pard\\plain \\s1\\fi-720\\li720\\sb240"
    "{\\*\\pn \\pnlvl1\\pnucrm\\pnstart1\\pnindent720\\pnhang{\\pntxta .}}\\b\\fs28 Method\\par\n"
    "\\pard\\plain \\fs20 Plain text.\\par\n"
    "{\\pntext\\pard\\plain\\f3\\fs20 \\'b7\\tab}\\pard\\plain \\fi-360\\li360"
    "{\\*\\pn \\pnlvlblt\\pnf3\\pnindent360{\\pntxtb \\'b7}}\\fs20 A point\\par\n"
    "{\\pntext\\pard\\plain\\f3\\fs20 \\'b7\\tab}\\pard\\plain \\fi-360\\li360"
    "{\\*\\pn \\pnlvlblt\\pnf3\\pnindent360{\\pntxtb \\'b7}}\\fs20 Another point\\par\n"
    "\\pard\\plain \\fi-360\\li360{\\*\\pn \\pnlvlcont}\\fs20 its continuation\\par\n"
    "\\pard\\plain \\fs20 End.\\par\n}\n")


# Tracked changes as Word writes them: the authors' table, insertions and deletions with author and time, a
# change of formatting, a paragraph whose text is inserted and deleted again, a paragraph inserted with its mark
# and a note whose mark is inserted.
# Word's lists of a list table whose items state indents, tab stops and spacing of their own beside their level's:
# the level's as Word repeats them (with \\ri0 and \\lin/\\rin), others by hand, zero at the margin, a bullet with
# the list's tab stop (\\jclisttab) and one with a right-aligned dotted stop.
WORD_LIST_ITEM = ("{\\listtext\\pard\\plain\\ltrpar\\f%d\\fs22 %s\\tab}\\pard\\plain\\ltrpar%s\\widctlpar%s"
                  "\\wrapdefault\\aspalpha\\aspnum\\faauto\\ls%d%s\\adjustright%s\\itap0 \\f2\\fs22 %s\\par\n")
FILES["word-list-indents.rtf"] = (
    "{\\rtf1\\ansi\\ansicpg1252\\uc1\\deff0\\deflang1033{\\fonttbl{\\f0\\froman\\fcharset0\\fprq2 Times New Roman;}"
    "{\\f1\\fnil\\fcharset2\\fprq2 Symbol;}{\\f2\\fswiss\\fcharset0\\fprq2 Calibri;}}\n"
    "{\\colortbl;\\red0\\green0\\blue0;}\n"
    "{\\*\\listtable{\\list\\listtemplateid100\\listhybrid{\\listlevel\\levelnfc0\\levelnfcn0\\leveljc0\\leveljcn0"
    "\\levelfollow0\\levelstartat1{\\leveltext\\leveltemplateid1\\'02\\'00.;}{\\levelnumbers\\'01;}\\fi-360\\li720\\lin720 }"
    "{\\listlevel\\levelnfc4\\levelnfcn4\\leveljc0\\leveljcn0\\levelfollow0\\levelstartat1{\\leveltext\\leveltemplateid2"
    "\\'02\\'01.;}{\\levelnumbers\\'01;}\\fi-360\\li1440\\lin1440 }{\\listname ;}\\listid21}\n"
    "{\\list\\listtemplateid200\\listhybrid{\\listlevel\\levelnfc23\\levelnfcn23\\leveljc0\\leveljcn0\\levelfollow0"
    "\\levelstartat1{\\leveltext\\leveltemplateid3\\'01\\u-3913 ?;}{\\levelnumbers;}\\f1\\fi-360\\li720\\lin720 }"
    "{\\listname ;}\\listid22}}\n"
    "{\\*\\listoverridetable{\\listoverride\\listid21\\listoverridecount0\\ls1}{\\listoverride\\listid22"
    "\\listoverridecount0\\ls2}}\n"
    "{\\*\\generator Microsoft Word 16.0;}\\paperw11906\\paperh16838\\margl1701\\margr850\\margt1134\\margb1134\n"
    "\\sectd\n\\pard\\plain\\ltrpar\\ql\\li0\\ri0\\sa200\\sl276\\slmult1\\widctlpar\\wrapdefault\\aspalpha\\aspnum"
    "\\faauto\\adjustright\\rin0\\lin0\\itap0 \\f2\\fs22 Steps as the list sets them:\\par\n"
    + WORD_LIST_ITEM % (2, "1.", "\\ql\\fi-360\\li720\\ri0\\sa200\\sl276\\slmult1", "", 1, "", "\\rin0\\lin720",
                        "First step")
    + WORD_LIST_ITEM % (2, "a.", "\\ql\\fi-360\\li1440\\ri0\\sa200\\sl276\\slmult1", "", 1, "\\ilvl1",
                        "\\rin0\\lin1440", "Its detail")
    + WORD_LIST_ITEM % (2, "2.", "\\ql\\fi-283\\li1134\\ri567\\sb120\\sa60", "\\tx1134\\tx4536", 1, "",
                        "\\rin567\\lin1134", "Second step, indented by hand\\tab with a stop")
    + WORD_LIST_ITEM % (2, "3.", "\\qj\\fi0\\li0\\ri0\\sa0\\sl360\\slmult0", "", 1, "", "\\rin0\\lin0",
                        "Third step at the margin, exactly 18 points a line")
    + WORD_LIST_ITEM % (1, "\\'b7", "\\ql\\fi-360\\li720\\ri0\\sa200\\sl276\\slmult1", "\\jclisttab\\tx720", 2, "",
                        "\\rin0\\lin720", "A bullet with the list's stop")
    + WORD_LIST_ITEM % (1, "\\'b7", "\\ql\\fi-425\\li425\\ri0\\sb240\\sa240", "\\tqr\\tldot\\tx9000", 2, "",
                        "\\rin0\\lin425", "A bullet of its own\\tab 12")
    + "\\pard\\plain\\ltrpar\\ql\\li0\\ri0\\sa200\\sl276\\slmult1\\widctlpar\\wrapdefault\\aspalpha\\aspnum\\faauto"
    "\\adjustright\\rin0\\lin0\\itap0 \\f2\\fs22 After the lists.\\par\n}\n")

FILES["word-tracked-changes.rtf"] = (
    "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\froman\\fcharset0 Times New Roman;}}\n"
    "{\\*\\revtbl {Unknown;}{Anna Petrova;}{Boris;}}\n"
    "\\paperw11906\\paperh16838\\revisions\\revprop3\\revbar0 \\sectd\n"
    "\\pard\\plain \\fs24 The {\\revised\\revauth1\\revdttm-1845164856 quick }brown fox "
    "{\\deleted\\revauthdel2\\revdttmdel1141254208 jumped}{\\revised\\revauth2\\revdttm1141254208 leaps} over the "
    "{\\deleted\\strike\\revauthdel1\\revdttmdel7 struck }dog.\\par\n"
    "\\pard\\plain {\\b\\crauth1\\crdate-1845164856 Bold} by a change of format, "
    "{\\revised\\revauth1\\revdttm5\\deleted\\revauthdel2\\revdttmdel6 inserted and deleted}.\\par\n"
    "\\pard\\plain {\\deleted\\revauthdel1\\revdttmdel9 A whole deleted paragraph.}\\par\n"
    "\\pard\\plain {\\revised\\revauth2\\revdttm9 An inserted paragraph.\\par}\n"
    "\\pard\\plain A note{\\revised\\revauth1\\revdttm11{\\super\\chftn}{\\*\\footnote\\pard\\plain {\\super\\chftn} Its text.}} "
    "inserted.\\par\n}\n")


# --- producers' own shapes of fonts, character facts, spacing and tab stops: Word 2010-2019 with its theme
# fonts and header groups, Word for Mac, Google Docs, TextEdit, WordPad, Outlook's plain-text mail, report
# generators with positioned frames and shapes, OpenOffice 1.x and a Western code-page file with accents.

W16_FONTS = (
    r"{\fonttbl{\f0\fbidi \froman\fcharset0\fprq2{\*\panose 02020603050405020304}Times New Roman;}"
    r"{\f2\fbidi \fmodern\fcharset0\fprq1{\*\panose 02070309020205020404}Courier New;}" "\n"
    r"{\f3\fbidi \froman\fcharset2\fprq2{\*\panose 05050102010706020507}Symbol;}"
    r"{\f10\fbidi \fnil\fcharset2\fprq2{\*\panose 05000000000000000000}Wingdings;}" "\n"
    r"{\f34\fbidi \froman\fcharset0\fprq2{\*\panose 02040503050406030204}Cambria Math;}"
    r"{\f37\fbidi \fswiss\fcharset0\fprq2{\*\panose 020f0502020204030204}Calibri;}" "\n"
    r"{\f39\fbidi \froman\fcharset0\fprq2{\*\panose 02040502050405020303}Georgia{\*\falt Times New Roman};}"
    r"{\f40\fbidi \fswiss\fcharset0\fprq2{\*\panose 020b0604030504040204}Verdana;}" "\n"
    r"{\flomajor\f31500\fbidi \froman\fcharset0\fprq2{\*\panose 02020603050405020304}Times New Roman;}"
    r"{\fdbmajor\f31501\fbidi \froman\fcharset0\fprq2{\*\panose 02020603050405020304}Times New Roman;}" "\n"
    r"{\fhimajor\f31502\fbidi \fswiss\fcharset0\fprq2{\*\panose 020f0302020204030204}Calibri Light;}"
    r"{\fbimajor\f31503\fbidi \froman\fcharset0\fprq2{\*\panose 02020603050405020304}Times New Roman;}" "\n"
    r"{\flominor\f31504\fbidi \froman\fcharset0\fprq2{\*\panose 02020603050405020304}Times New Roman;}"
    r"{\fdbminor\f31505\fbidi \froman\fcharset0\fprq2{\*\panose 02020603050405020304}Times New Roman;}" "\n"
    r"{\fhiminor\f31506\fbidi \fswiss\fcharset0\fprq2{\*\panose 020f0502020204030204}Calibri;}"
    r"{\fbiminor\f31507\fbidi \fswiss\fcharset0\fprq2{\*\panose 020b0604020202020204}Arial;}" "\n"
    r"{\f41\fbidi \froman\fcharset238\fprq2 Times New Roman CE;}{\f42\fbidi \froman\fcharset204\fprq2 Times New Roman Cyr;}"
    r"{\f43\fbidi \fswiss\fcharset161\fprq2 Calibri Greek;}}" "\n")
W16_COLORS = (
    r"{\colortbl;\red0\green0\blue0;\red0\green0\blue255;\red0\green255\blue255;\red0\green255\blue0;"
    r"\red255\green0\blue255;\red255\green0\blue0;\red255\green255\blue0;\red255\green255\blue255;\red0\green0\blue128;"
    r"\red0\green128\blue128;\red0\green128\blue0;\red128\green0\blue128;\red128\green0\blue0;\red128\green128\blue0;"
    r"\red128\green128\blue128;\red192\green192\blue192;\ctextone\ctint255\cshade255\red0\green0\blue0;"
    r"\caccentone\ctint255\cshade191\red47\green84\blue150;\red217\green217\blue217;}" "\n")
W16_RUN = r"\rtlch\fcs1 \af31507\afs22\alang1025 \ltrch\fcs0 \f31506\fs22\lang1033\langfe1033\kerning2\cgrid\langnp1033\langfenp1033 "
W16_PARD = (r"\pard\plain \ltrpar\ql \li0\ri0\sa160\sl259\slmult1\widctlpar\wrapdefault\aspalpha\aspnum\faauto"
            r"\adjustright\rin0\lin0\itap0\pararsid1460571 " + W16_RUN)


def w16(text, props="", ltr=""):
    """One run as Word 2010-2019 writes it: a right-to-left half, a left-to-right half and the revision ids."""
    return r"{\rtlch\fcs1 %s\af31507 \ltrch\fcs0 %s\insrsid1460571\charrsid3148614 %s}" % (props, ltr, text)


FILES["word2016-theme-fonts.rtf"] = (
    r"{\rtf1\adeflang1025\ansi\ansicpg1252\uc1\adeff31507\deff0\stshfdbch31505\stshfloch31506\stshfhich31506"
    r"\stshfbi31507\deflang1033\deflangfe1033\themelang1033\themelangfe0\themelangcs0" + W16_FONTS + W16_COLORS +
    r"{\*\defchp \f31506\fs22\kerning2\loch\af31506\hich\af31506\dbch\af31505 }{\*\defpap \ql \li0\ri0\sa160\sl259"
    r"\slmult1\widctlpar\wrapdefault\aspalpha\aspnum\faauto\adjustright\rin0\lin0\itap0 }\noqfpromote " "\n"
    r"{\stylesheet{\ql \li0\ri0\sa160\sl259\slmult1\widctlpar\wrapdefault\aspalpha\aspnum\faauto\adjustright\rin0"
    r"\lin0\itap0 " + W16_RUN + r"\snext0 \sqformat \spriority0 Normal;}" "\n"
    r"{\s1\ql \li0\ri0\sb240\keep\keepn\widctlpar\wrapdefault\aspalpha\aspnum\faauto\outlinelevel0\adjustright\rin0"
    r"\lin0\itap0 \rtlch\fcs1 \af31503\afs32\alang1025 \ltrch\fcs0 \fs32\cf18\lang1033\langfe1033\kerning2\loch\f31502"
    r"\hich\af31502\dbch\af31501\cgrid\langnp1033\langfenp1033 \sbasedon0 \snext0 \slink15 \sqformat \spriority9 "
    r"\styrsid1460571 heading 1;}" "\n"
    r"{\*\cs10 \additive \ssemihidden \sunhideused \spriority1 Default Paragraph Font;}{\*\ts11\tsrowd\trftsWidthB3"
    r"\trpaddl108\trpaddr108\trpaddfl3\trpaddft3\trpaddfb3\trpaddfr3\tblind0\tblindtype3\tsvertalt\tsbrdrt\tsbrdrl"
    r"\tsbrdrb\tsbrdrr\tsbrdrdgl\tsbrdrdgr\tsbrdrh\tsbrdrv \ql \li0\ri0\sa160\sl259\slmult1\widctlpar\wrapdefault"
    r"\aspalpha\aspnum\faauto\adjustright\rin0\lin0\itap0 " + W16_RUN + r"\snext11 \ssemihidden \sunhideused "
    r"Normal Table;}" "\n"
    r"{\*\cs15 \additive \rtlch\fcs1 \af31503\afs32 \ltrch\fcs0 \fs32\cf18\loch\f31502\hich\af31502\dbch\af31501 "
    r"\sbasedon10 \slink1 \slocked \spriority9 \styrsid1460571 Heading 1 Char;}}" "\n"
    r"{\*\rsidtbl \rsid1460571\rsid3148614\rsid7217371}{\mmathPr\mmathFont34\mbrkBin0\mbrkBinSub0\msmallFrac0"
    r"\mdispDef1\mlMargin0\mrMargin0\mdefJc1\mwrapIndent1440\mintLim0\mnaryLim1}{\info{\author Jane Doe}"
    r"{\operator Jane Doe}{\creatim\yr2019\mo3\dy14\hr9\min41}{\revtim\yr2019\mo3\dy14\hr9\min52}{\version2}"
    r"{\edmins11}{\nofpages1}{\nofwords120}{\nofchars690}{\nofcharsws809}{\vern105}}{\*\xmlnstbl {\xmlns1 "
    r"http://schemas.microsoft.com/office/word/2003/wordml}}" "\n"
    r"\paperw12240\paperh15840\margl1440\margr1440\margt1440\margb1440\gutter0\ltrsect " "\n"
    r"\widowctrl\ftnbj\aenddoc\trackmoves0\trackformatting1\donotembedsysfont1\relyonvml0\donotembedlingdata0"
    r"\grfdocevents0\validatexml1\showplaceholdtext0\ignoremixedcontent0\saveinvalidxml0\showxmlerrors1\noxlattoyen"
    r"\expshrtn\noultrlspc\dntblnsbdb\nospaceforul\formshade\horzdoc\dgmargin\dghspace180\dgvspace180\dghorigin1440"
    r"\dgvorigin1440\dghshow1\dgvshow1" "\n"
    r"\jexpand\viewkind1\viewscale100\pgbrdrhead\pgbrdrfoot\splytwnine\ftnlytwnine\htmautsp\nolnhtadjtbl\useltbaln"
    r"\alntblind\lytcalctblwd\lyttblrtgr\lnbrkrule\nobrkwrptbl\snaptogridincell\allowfieldendsel\wrppunct"
    r"\asianbrkrule\rsidroot1460571\newtblstyruls\nogrowautofit\usenormstyforlist\noindnmbrts\felnbrelev\nocxsptable"
    r"\indrlsweleven\noafcnsttbl\afelev\utinl\hwelev\spltpgpar\notcvasp\notbrkcnstfrctbl\notvatxbx\krnprsnet"
    r"\cachedcolbal \nouicompat \fet0{\*\wgrffmtfilter 2450}\nofeaturethrottle1\ilfomacatclnup0\ltrpar \sectd "
    r"\ltrsect\linex0\endnhere\sectlinegrid360\sectdefaultcl\sftnbj {\*\pnseclvl1\pnucrm\pnstart1\pnindent720\pnhang"
    r" {\pntxta .}}{\*\pnseclvl2\pnucltr\pnstart1\pnindent720\pnhang {\pntxta .}}" "\n"
    r"\pard\plain \ltrpar\s1\ql \li0\ri0\sb240\keep\keepn\widctlpar\wrapdefault\aspalpha\aspnum\faauto\outlinelevel0"
    r"\adjustright\rin0\lin0\itap0\pararsid1460571 \rtlch\fcs1 \af31503\afs32\alang1025 \ltrch\fcs0 "
    r"\fs32\cf18\lang1033\langfe1033\kerning2\loch\af31502\hich\af31502\dbch\af31501\cgrid\langnp1033\langfenp1033 "
    r"{\rtlch\fcs1 \af31503 \ltrch\fcs0 \insrsid1460571 \hich\af31502\dbch\af31501\loch\f31502 Quarterly report}"
    r"{\rtlch\fcs1 \af31503 \ltrch\fcs0 \insrsid1460571 \hich\af31502\dbch\af31501\loch\f31502 \par }" "\n"
    + W16_PARD + w16("Body in the theme") + w16(r"\rquote s minor font: ") + w16("bold", r"\ab", r"\b") + w16(", ") +
    w16("italic", r"\ai", r"\i") + w16(", ") + w16("underlined", "", r"\ul") + w16(", ") +
    w16("double", "", r"\uldb") + w16(", ") + w16("wave", "", r"\ulwave\ulc6") + w16(", ") +
    w16("struck", "", r"\strike") + w16(", ") + w16("twice struck", "", r"\striked1") + w16(".") +
    r"{\rtlch\fcs1 \af31507 \ltrch\fcs0 \insrsid1460571 \par }" "\n"
    + W16_PARD + w16("Times run", r"\af0", r"\f0") + w16(" and ") + w16("Georgia", r"\af39", r"\f39") + w16(", ") +
    w16("Courier ten", r"\af2\afs20", r"\f2\fs20") + w16(", ") + w16("Verdana", r"\af40", r"\f40") + w16(", Symbol ") +
    r"{\rtlch\fcs1 \af3 \ltrch\fcs0 \insrsid1460571 \loch\af3\hich\af3\dbch\af31505\uc1\u61505\'41\loch\af3\hich\af3"
    r"\dbch\af31505\uc1\u61538\'62}" + w16(" and Wingdings ") +
    r"{\rtlch\fcs1 \af31507 \ltrch\fcs0 \insrsid1460571 \loch\af10\hich\af10\dbch\af31505\uc1\u61692\'fc}" +
    w16(" then Greek ") + r"{\rtlch\fcs1 \af31507 \ltrch\fcs0 \f43\insrsid1460571 \'e1\'e2\'e3}" + w16(".") +
    r"{\rtlch\fcs1 \af31507 \ltrch\fcs0 \insrsid1460571 \par }" "\n"
    + W16_PARD + w16("Caps", "", r"\caps") + w16(" ") + w16("Small Caps", "", r"\scaps") + w16(" x") +
    w16("2", "", r"\super") + w16(" H") + w16("2", "", r"\sub") + w16("O raised ") + w16("six", "", r"\up6") +
    w16(" lowered ") + w16("three", "", r"\dn6") + w16(" ") + w16("hidden", "", r"\v") + w16(" shown, ") +
    w16("spaced", "", r"\expnd6\expndtw30") + w16(" ") + w16("narrow", "", r"\charscalex66") + w16(" ") +
    w16("kerned", "", r"\kerning28") + w16(".") + r"{\rtlch\fcs1 \af31507 \ltrch\fcs0 \insrsid1460571 \par }" "\n"
    + W16_PARD + w16("Automatic ", "", r"\cf0") + w16("red ", "", r"\cf6") + w16("highlight ", "", r"\highlight7") +
    w16("shading", "", r"\chshdng0\chcfpat0\chcbpat19") + w16(" theme blue", "", r"\cf18") + w16(" size 16", r"\afs32",
                                                                                          r"\fs32") + w16(".") +
    r"{\rtlch\fcs1 \af31507 \ltrch\fcs0 \insrsid1460571 \par }" "\n"
    r"\pard\plain \ltrpar\ql \li0\ri0\sb120\sa120\sl360\slmult0\widctlpar\tqc\tx4680\tqr\tldot\tx9360\wrapdefault"
    r"\aspalpha\aspnum\faauto\adjustright\rin0\lin0\itap0\pararsid1460571 " + W16_RUN +
    w16(r"Left\tab Centre\tab Right") + r"{\rtlch\fcs1 \af31507 \ltrch\fcs0 \insrsid1460571 \par }" "\n"
    r"\pard\plain \ltrpar\qj \fi-360\li720\ri0\sa240\sl-280\slmult0\widctlpar\tx720\wrapdefault\aspalpha\aspnum"
    r"\faauto\adjustright\rin0\lin720\itap0\pararsid1460571 " + W16_RUN + w16(r"Exactly fourteen points, justified, "
    r"hanging by a quarter inch\tab and a tab stop at the indent.") +
    r"{\rtlch\fcs1 \af31507 \ltrch\fcs0 \insrsid1460571 \par }" "\n"
    r"{\*\themedata 504b030414000600080000002100e9de0fbfff0000001c020000130000005b436f6e74656e745f54797065735d2e786d6c"
    r"ac91cb4ec3301045f748fc83e52d4a}" "\n"
    r"{\*\colorschememapping 3c3f786d6c2076657273696f6e3d22312e302220656e636f64696e673d225554462d3822207374616e64616c6f"
    r"6e653d22796573223f3e0d0a}" "\n"
    r"{\*\latentstyles\lsdstimax376\lsdlockeddef0\lsdsemihiddendef0\lsdunhideuseddef0\lsdqformatdef0\lsdprioritydef99"
    r"{\lsdlockedexcept \lsdqformat1 \lsdpriority0 \lsdlocked0 Normal;\lsdqformat1 \lsdpriority9 \lsdlocked0 heading 1;"
    r"\lsdsemihidden1 \lsdunhideused1 \lsdqformat1 \lsdpriority9 \lsdlocked0 heading 2;}}" "\n"
    r"{\*\datastore 01050000020000001800000004d73617850726f6f6650726f6f667265636f7264000000000000000000000000}}" "\n")

# Word for Mac (2008): the Mac code page, fonts of charset 77, the theme's minor font and a style sheet.
FILES["word-mac.rtf"] = (
    r"{\rtf1\ansi\ansicpg10000\uc1\deff0\stshfdbch0\stshfloch0\stshfhich0\stshfbi0\deflang1033\deflangfe1033"
    r"{\upr{\fonttbl{\f0\fnil\fcharset256\fprq2{\*\panose 02020603050405020304}Times New Roman;}{\f1\fnil"
    r"\fcharset256\fprq2{\*\panose 020b0604020202020204}Arial;}{\f2\fnil\fcharset256\fprq2{\*\panose "
    r"00000000000000000000}Lucida Grande;}{\f3\fnil\fcharset256\fprq2{\*\panose 02040503050406030204}Cambria;}}"
    r"{\*\ud{\fonttbl{\f0\fnil\fcharset256\fprq2{\*\panose 02020603050405020304}Times New Roman;}{\f1\fnil"
    r"\fcharset256\fprq2{\*\panose 020b0604020202020204}Arial;}{\f2\fnil\fcharset256\fprq2{\*\panose "
    r"00000000000000000000}Lucida Grande;}{\f3\fnil\fcharset256\fprq2{\*\panose 02040503050406030204}Cambria;}}}}"
    "\n"
    r"{\colortbl;\red0\green0\blue0;\red0\green0\blue255;\red255\green0\blue0;\red255\green255\blue0;}" "\n"
    r"{\stylesheet{\qj \li0\ri0\sa200\widctlpar\wrapdefault\aspalpha\aspnum\faauto\adjustright\rin0\lin0\itap0 "
    r"\rtlch\fcs1 \af0\afs24\alang1025 \ltrch\fcs0 \fs24\lang1033\langfe1033\loch\f3\hich\af3\dbch\af0\cgrid"
    r"\langnp1033\langfenp1033 \snext0 Normal;}{\*\cs10 \additive \ssemihidden Default Paragraph Font;}}" "\n"
    r"{\info{\author Mac User}{\creatim\yr2010\mo2\dy3\hr11\min5}{\version1}}\paperw11900\paperh16840\margl1800"
    r"\margr1800\margt1440\margb1440\gutter0\deftab720\widowctrl\ftnbj\aenddoc\sectd " "\n"
    r"\pard\plain \ltrpar\qj \li0\ri0\sa200\widctlpar\wrapdefault\aspalpha\aspnum\faauto\adjustright\rin0\lin0\itap0 "
    r"\rtlch\fcs1 \af0\afs24\alang1025 \ltrch\fcs0 \fs24\lang1033\langfe1033\loch\af3\hich\af3\dbch\af0\cgrid"
    r"\langnp1033\langfenp1033 {\rtlch\fcs1 \af0 \ltrch\fcs0 \lang1033\langfe1033\langnp1033 \hich\af3\dbch\af0"
    r"\loch\f3 Cambria body, caf" "\\'8e" r" cr" "\\'8f" r"me, na" "\\'95" r"ve, " "\\'d2" r"quoted" "\\'d3" r".}"
    r"{\rtlch\fcs1 \af0 \ltrch\fcs0 \b\lang1033\langfe1033\langnp1033 \hich\af1\dbch\af0\loch\f1  Arial bold}"
    r"{\rtlch\fcs1 \af0 \ltrch\fcs0 \lang1033\langfe1033\langnp1033 \hich\af3\dbch\af0\loch\f3  and }"
    r"{\rtlch\fcs1 \af0 \ltrch\fcs0 \i\cf3\lang1033\langfe1033\langnp1033 \hich\af2\dbch\af0\loch\f2 red Lucida}"
    r"{\rtlch\fcs1 \af0 \ltrch\fcs0 \lang1033\langfe1033\langnp1033 \hich\af3\dbch\af0\loch\f3 .\par }" "\n"
    r"\pard \ltrpar\qc \li0\ri0\sb120\sa120\sl480\slmult1\widctlpar\tx2880\tqr\tx7200\wrapdefault\aspalpha\aspnum"
    r"\faauto\adjustright\rin0\lin0\itap0 {\rtlch\fcs1 \af0 \ltrch\fcs0 \scaps\lang1033\langfe1033\langnp1033 "
    r"\hich\af3\dbch\af0\loch\f3 Centred double\tab small caps\tab end}{\rtlch\fcs1 \af0 \ltrch\fcs0 "
    r"\ul\lang1033\langfe1033\langnp1033 \hich\af3\dbch\af0\loch\f3  underlined\par }}" "\n")

# Google Docs' export: \uc0 with \uN, every run restating all its character words, background as \chcbpat.
def gdocs(text, more=""):
    return r"{\f1\fs22\cf1\b0\i0\ul0\strike0\chcbpat2\nosupersub%s %s}" % (more, text)


FILES["google-docs.rtf"] = (
    r"{\rtf1\ansi\ansicpg1252\uc0\stshfdbch0\stshfloch0\stshfhich0\stshfbi0\deff0\adeff0{\fonttbl{\f0\froman"
    r"\fcharset0 Times New Roman;}{\f1\fswiss\fcharset0 Arial;}{\f2\fswiss\fcharset0 Roboto;}{\f3\fmodern\fcharset0 "
    r"Courier New;}{\f4\froman\fcharset0 Georgia;}}{\colortbl;\red0\green0\blue0;\red255\green255\blue255;\red255"
    r"\green0\blue0;\red255\green255\blue0;\red17\green85\blue204;}{\*\defchp\fs22}{\stylesheet{\ql\sa0\sb0\sl276"
    r"\slmult1\ltrpar\f1\fs22\cf0 Normal;}{\s1\ql\keepn\sb400\sa120\sl276\slmult1\ltrpar\f1\fs40\b0 heading 1;}"
    r"{\s2\ql\keepn\sb360\sa120\sl276\slmult1\ltrpar\f1\fs32\b0 heading 2;}}" "\n"
    r"{\*\listtable}{\*\listoverridetable}\deftab720\viewkind1\paperw12240\paperh15840\margl1440\margr1440\margt1440"
    r"\margb1440\widowctrl" "\n"
    r"{\sectd\sbknone\pgwsxn12240\pghsxn15840\marglsxn1440\margrsxn1440\margtsxn1440\margbsxn1440\cols1\colsx720"
    r"\pard\plain\ltrpar\s1\ql\keepn\sb400\sa120\sl276\slmult1" + gdocs("Project notes", r"\fs40") + r"\par" "\n"
    r"\pard\plain\ltrpar\ql\sa0\sb0\sl276\slmult1" + gdocs("Plain Arial, ") + gdocs("bold", r"\b") + gdocs(", ") +
    gdocs("italic", r"\i") + gdocs(", ") + gdocs("underlined", r"\ul") + gdocs(", ") + gdocs("struck", r"\strike") +
    gdocs(", ") + gdocs("x") + gdocs("2", r"\super") + gdocs(", ") + gdocs(r"caf\u233 \u8220 quoted\u8221 \u8212 ") +
    gdocs("dash.") + r"\par" "\n"
    r"\pard\plain\ltrpar\qc\sa200\sb100\sl360\slmult1" + gdocs("Centred ") +
    r"{\f2\fs28\cf3\b0\i0\ul0\strike0\chcbpat2\nosupersub red Roboto 14}" +
    r"{\f1\fs22\cf1\b0\i0\ul0\strike0\chcbpat4\nosupersub  on yellow }" +
    r"{\f3\fs20\cf5\b0\i0\ul0\strike0\chcbpat2\nosupersub code}" +
    r"{\f4\fs24\cf1\b0\i0\ul0\strike0\chcbpat2\nosupersub  Georgia}\par" "\n"
    r"\pard\plain\ltrpar\ql\fi-360\li720\sa0\sb0\sl240\slmult1\tx720\tqr\tx8640" + gdocs(r"Item\tab 12") + r"\par" "\n"
    r"\pard\plain\ltrpar\ql\sa0\sb0\sl276\slmult1" +
    r"{\field{\*\fldinst HYPERLINK \"https://docs.example.com/d/1\"}{\fldrslt{\f1\fs22\cf5\b0\i0\ul\strike0\chcbpat2"
    r"\nosupersub a link}}}" + gdocs(" after it.") + r"\par}" "\n}\n")

# TextEdit (Cocoa): fonts by face name, the expanded colour table, \expnd0\expndtw0\kerning0 and the stroke words
# on every run, \uc0 for non-ASCII text and lines ended with "\" + newline.
FILES["textedit-cocoa.rtf"] = (
    r"{\rtf1\ansi\ansicpg1252\cocoartf2709" "\n"
    r"\cocoatextscaling0\cocoaplatform0{\fonttbl\f0\fswiss\fcharset0 Helvetica;\f1\froman\fcharset0 Times-Roman;"
    r"\f2\fswiss\fcharset0 Helvetica-Oblique;\f3\fnil\fcharset0 HelveticaNeue-Bold;\f4\fmodern\fcharset0 Courier;" "\n"
    r"\f5\fnil\fcharset0 AppleColorEmoji;\f6\froman\fcharset0 Palatino-Roman;}" "\n"
    r"{\colortbl;\red255\green255\blue255;\red0\green0\blue0;\red255\green38\blue0;\red255\green251\blue0;"
    r"\red0\green84\blue147;}" "\n"
    r"{\*\expandedcolortbl;;\csgenericrgb\c0\c0\c0;\cssrgb\c100000\c25000\c0;\cssrgb\c100000\c98000\c0;"
    r"\cssrgb\c0\c40000\c64000;}" "\n"
    r"\paperw11900\paperh16840\margl1440\margr1440\vieww16000\viewh9000\viewkind0" "\n"
    r"\deftab720" "\n"
    r"\pard\pardeftab720\sl288\slmult1\sa240\partightenfactor0" "\n" "\n"
    r"\f0\fs24 \cf2 \expnd0\expndtw0\kerning0" "\n"
    r"\outl0\strokewidth0 \strokec2 Helvetica from TextEdit, caf" "\\'e9" r" na\uc0\u239 ve \u8212  " "\n"
    r"\f2\i oblique" "\n"
    r"\f0\i0 , " "\n"
    r"\f3\b bold face" "\n"
    r"\f0\b0 , \ul \ulc2 underlined\ulnone , \strike \strikec2 struck\strike0\striked0 , " "\n"
    r"\f1 Times\f0 , \super 2\nosupersub  and \sub 2\nosupersub ." "\\\n"
    r"\pard\pardeftab720\qc\partightenfactor0" "\n"
    r"\cf3 \strokec3 Red centred, \cb4 on yellow\cb1 , " "\n"
    r"\f4\fs26 \cf5 \strokec5 Courier 13" "\n"
    r"\f0\fs24 \cf2 \strokec2 , \expnd40\expndtw200\kerning0 spaced\expnd0\expndtw0\kerning0 , " "\n"
    r"\f6 Palatino" "\n"
    r"\f0 ." "\\\n"
    r"\pard\tx560\tx1120\tqr\tx6000\pardirnatural\partightenfactor0" "\n"
    r"\cf2 \kerning1\expnd0\expndtw0 \outl0\strokewidth0 Name\tab Value\tab 10" "\\\n"
    r"\pard\pardeftab720\sl480\slmult1\partightenfactor0" "\n"
    r"\cf0 Double spaced and automatic." "\\\n"
    r"}" "\n")

# WordPad on Windows 10: one font table entry per face used, \highlight, \up offsets, \ulnone pairs.
FILES["wordpad-win10.rtf"] = (
    r"{\rtf1\ansi\ansicpg1252\deff0\nouicompat\deflang1033{\fonttbl{\f0\fnil\fcharset0 Calibri;}"
    r"{\f1\fswiss\fprq2\fcharset0 Arial;}{\f2\froman\fprq2\fcharset0 Times New Roman;}{\f3\fnil\fcharset2 Symbol;}"
    r"{\f4\fmodern\fprq1\fcharset0 Consolas;}}" "\n"
    r"{\colortbl ;\red255\green0\blue0;\red0\green176\blue80;\red255\green255\blue0;\red0\green112\blue192;}" "\n"
    r"{\*\generator Riched20 10.0.19041}\viewkind4\uc1 " "\n"
    r"\pard\sa200\sl276\slmult1\f0\fs22\lang9 Calibri body, \b bold\b0 , \i italic\i0 , \ul underline\ulnone , "
    r"\strike struck\strike0 , caf" "\\'e9" r" \'e0 la cr" "\\'e8" r"me.\par" "\n"
    r"\pard\sa200\sl276\slmult1\qc\cf1\f1\fs32 Red Arial 16\cf0\f0\fs22\par" "\n"
    r"\pard\sa200\sl276\slmult1\qr\highlight3 highlighted\highlight0  and \cf2 green\cf0  and "
    r"\cf4\ul blue underlined\cf0\ulnone .\par" "\n"
    r"\pard\li720\ri720\sa200\sl276\slmult1\f2\fs24 Times, indented both sides; E = mc\up6\fs16 2\up0\fs24 ; "
    r"H\dn4\fs16 2\up0\fs24 O; \f3\'e1\'e2\f2  and \f4\fs20 Consolas code\f2\fs24 .\par" "\n"
    r"\pard\fi-360\li720\sa200\sl276\slmult1\tx720\tx3600\tqr\tx7200\f0\fs22 One\tab Two\tab Three\par" "\n"
    r"\pard\sb240\sa0\sl240\slmult1 Single spaced.\par" "\n}\n")

# Outlook's plain-text message in RTF: a colour table without the automatic entry, \fromtext, \deftab360.
FILES["outlook-fromtext.rtf"] = (
    r"{\rtf1\ansi\ansicpg1252\fromtext \fbidis \deff0{\fonttbl" "\n"
    r"{\f0\fswiss\fcharset0 Arial;}" "\n" r"{\f1\fmodern Courier New;}" "\n" r"{\f2\fnil\fcharset2 Symbol;}" "\n"
    r"{\f3\fmodern\fcharset0 Courier New;}}" "\n"
    r"{\colortbl\red0\green0\blue0;\red0\green0\blue255;}" "\n"
    r"\uc1\pard\plain\deftab360 \f0\fs20 Hello Anna,\par" "\n"
    r"\par" "\n"
    r"the figures for caf" "\\'e9" r" sales are attached.\par" "\n"
    r"{\field{\*\fldinst{HYPERLINK \"http://intranet.example/sales\"}}{\fldrslt{\cf1\ul http://intranet.example/sales}}}"
    r"\f0\fs20 \par" "\n"
    r"\par" "\n"
    r"\f3 > quoted text in Courier\f0\par" "\n"
    r"Regards,\par" "\n" r"Bo\par" "\n}\n")

# Outlook's own rich message (its editor is a word processor): Word's run words over an Aptos-era font table.
FILES["outlook-rich.rtf"] = (
    r"{\rtf1\ansi\ansicpg1252\deff0\deflang1033{\fonttbl{\f0\fswiss\fcharset0 Calibri;}{\f1\fswiss\fcharset0 "
    r"Segoe UI;}{\f2\froman\fcharset0 Cambria;}}" "\n"
    r"{\colortbl;\red0\green0\blue0;\red31\green73\blue125;\red192\green0\blue0;}" "\n"
    r"{\*\generator Msftedit 5.41.21.2510;}\viewkind4\uc1\pard\sa200\sl276\slmult1\lang9\f0\fs22 Hi team,\par" "\n"
    r"\cf2\b\f1\fs20 Action items\cf0\b0\f0\fs22\par" "\n"
    r"\pard\fi-360\li720\sa200\sl276\slmult1\tx720\f2\'b7\tab\f0 Send the \i draft\i0  by \cf3\b Friday\cf0\b0 .\par" "\n"
    r"\pard\sa200\sl276\slmult1\highlight3\f1 Segoe highlighted\highlight0\f0\par" "\n}\n")

# Report generators: positioned frames on the page (\pvpg\phpg\posx\posy\absw\absh), a text box shape with its
# own text, \plain before every paragraph and run, and the text in frames one paragraph each.
def frame(x, y, w, h, text, words=""):
    return (r"\pard\plain\pvpg\phpg\posx%d\posy%d\absw%d\absh-%d\dxfrtext0\dfrmtxtx0\dfrmtxty0\nowrap\ql%s"
            r"{\plain\f1\fs20%s %s}\par" "\n" % (x, y, w, h, "", words, text))


FILES["report-crystal.rtf"] = (
    r"{\rtf1\ansi\ansicpg1252\uc1\deff0\deflang1033{\fonttbl{\f0\froman\fcharset0 Times New Roman;}"
    r"{\f1\fswiss\fcharset0 Arial;}{\f2\fswiss\fcharset0 Tahoma;}{\f3\fmodern\fcharset0 Courier New;}}" "\n"
    r"{\colortbl;\red0\green0\blue0;\red0\green0\blue128;\red128\green128\blue128;}" "\n"
    r"\paperw11906\paperh16838\margl567\margr567\margt567\margb567\sectd\pgwsxn11906\pghsxn16838\marglsxn567"
    r"\margrsxn567\margtsxn567\margbsxn567" "\n"
    + frame(567, 567, 5000, 400, "Sales by region", r"\b\fs28\cf2")
    + frame(8000, 567, 3000, 300, r"Printed 01.02.2020", r"\i\cf3")
    + frame(567, 1200, 2000, 260, "Region")
    + frame(2600, 1200, 2000, 260, "Amount", r"\b")
    + r"\pard\plain\f1\fs20\sl-240\slmult0\tx2600\tqr\tx6000 {\plain\f1\fs20 North}{\plain\f1\fs20\tab 12 000}"
    r"{\plain\f1\fs20\b\tab total}\par" "\n"
    r"\pard\plain\f1\fs20\sl-240\slmult0\tx2600\tqr\tx6000 {\plain\f2\fs18 South}{\plain\f1\fs20\tab 9 500}\par" "\n"
    r"\pard\plain\f1\fs20 {\shp{\*\shpinst\shpleft567\shptop3000\shpright5567\shpbottom3600\shpfhdr0\shpbxpage"
    r"\shpbxignore\shpbypage\shpbyignore\shpwr3\shpwrk0\shpfblwtxt0\shpz0\shplid1025{\sp{\sn shapeType}{\sv 202}}"
    r"{\sp{\sn fFilled}{\sv 0}}{\sp{\sn fLine}{\sv 0}}{\shptxt \pard\plain\f3\fs18 {\plain\f3\fs18\i Footnote "
    r"in a text box}\par}}{\shprslt{\*\do\dobxpage\dobypage\dodhgt8192\dptxbx{\dptxbxtext\pard\plain\f3\fs18 "
    r"Footnote in a text box\par}\dpx567\dpy3000\dpxsize5000\dpysize600}}}"
    r"{\plain\f1\fs20 End of report.}\par\page" "\n"
    r"\pard\plain\keepn\f1\fs20 {\plain\f1\fs20\b Second page, kept with the next}\par" "\n"
    r"\pard\plain\f1\fs20 {\plain\f1\fs20 Last line.}\par" "\n}\n")

# Crystal Reports' pages: each page's text in frames placed on the page, the pages parted by \page\sect with
# continuous sections, so that the page break comes before the first frame of the next page.
def crystal_frame(x, y, w, text):
    return (r"{\pard \pvpg\phpg\posx%d\posy%d\absw%d\absh-210\fi0 \ltrpar\ql\tx360\tx720"
            r"{\ltrch\f0 \b0\i0\ul0\strike0\fs18 \cf1 %s}" "\n" r"\par }" "\n" % (x, y, w, text))


FILES["report-crystal-pages.rtf"] = (
    r"{\rtf1\ansi\ansicpg1252\deff0\deflang1033{\fonttbl{\f0\fswiss\fcharset0 Arial;}}" "\n"
    r"{\colortbl;\red0\green0\blue0;}" "\n"
    r"{\info{\title }{\author Report Writer}}" "\n"
    r"\paperw11904\paperh16836\margl567\margr397\margt567\margb284\gutter0\ftnbj\viewkind1\viewscale100"
    r"\sectd\linex0\sbknone" "\n"
    + crystal_frame(600, 600, 4000, "Stock list, page one")
    + crystal_frame(600, 900, 4000, "Bolts: 120")
    + r"\page\sect " "\n"
    + crystal_frame(600, 600, 4000, "Stock list, page two")
    + crystal_frame(600, 900, 4000, "Nuts: 75")
    + r"\page\sect " "\n"
    + crystal_frame(600, 600, 4000, "Stock list, page three")
    + r"\sect }" "\n")

# Word's header, footer and footnote in colours of their own (the header's violet on yellow, a footer's blue),
# which the body does not use, or uses in another order: kept groups that name colours by the file's numbers.
FILES["word-colored-header.rtf"] = (
    r"{\rtf1\ansi\ansicpg1252\deff0{\fonttbl{\f0\fswiss\fcharset0 Arial;}}" "\n"
    r"{\colortbl;\red0\green0\blue0;\red0\green0\blue128;\red92\green133\blue38;\red153\green153\blue255;"
    r"\red220\green35\blue0;\red255\green255\blue153;\red0\green0\blue255;}" "\n"
    r"\sectd{\header\pard\plain\qr{\cf4\chcbpat6 Violet on yellow, the company's name}\par}" "\n"
    r"{\footer\pard\plain\qc{\cf7\fs18 A blue footer}\par}" "\n"
    r"\pard\plain Body text in {\cf5 red} and {\cf3 green}.{\super\chftn}{\footnote\pard\plain{\super\chftn}"
    r" {\cf2 A navy note.}\par}\par" "\n}\n")

# A letter from an older word processor: the page's number and the date as the words that stand for them
# (\\chpgn, \\chdate), in the body as in the footer, not as fields.
FILES["chpgn-words.rtf"] = (
    r"{\rtf1\ansi\ansicpg1252\deff0{\fonttbl{\f0\froman\fcharset0 Times New Roman;}}" "\n"
    r"\sectd\pgwsxn11906\pghsxn16838{\footer\pard\plain\qc\fs18 - \chpgn  -\par}" "\n"
    r"\pard\plain\qr\fs24 Printed on \chdate\par" "\n"
    r"\pard\plain\fs24 Dear reader, this is page \chpgn  of the letter.\par" "\n}\n")

# A form printed by a booking program: a framed heading whose first run holds a logo as a shape (\shp with its
# picture), in a formatting group of its own as Word writes it, then a second frame of lines.
FILES["frame-with-shape.rtf"] = (
    r"{\rtf1\ansi\ansicpg1252\deff0{\fonttbl{\f0\fswiss\fcharset0 Arial;}}{\colortbl;\red0\green0\blue0;}" "\n"
    r"\paperw11904\paperh16836\margl864\margr288\margt360\margb360\sectd\sbknone" "\n"
    r"\pard\plain \qc\nowidctlpar\pvpg\phpg\posx939\posy2714\absh-450\absw10080\fs24 "
    r"{\lang1024\noproof {\shp{\*\shpinst\shpleft1074\shptop528\shpright3074\shpbottom1028\shpfhdr0\shpbxpage"
    r"\shpbxignore\shpbypage\shpbyignore\shpwr3\shpwrk0\shpfblwtxt1\shpz3\shplid1029{\sp{\sn shapeType}{\sv 75}}"
    r"{\sp{\sn pib}{\sv {\pict\picw16\pich12\picwgoal2000\pichgoal500\pngblip" "\n"
    "89504e470d0a1a0a0000000d49484452000000100000000c0802000000e485aad60000001549444154789c6338212747126218d530aa013b020080ecc301ab11"
    "bfcd0000000049454e44ae426082}}}{\\sp{\\sn fBehindDocument}{\\sv 1}}}}}"
    r"{\b\fs32\cf1 Seat reservation}{\par }" "\n"
    r"\pard \pvpg\phpg\posx1914\posy4761\absh-2400\absw7674{\fs19\cf1 Coach 7\tab seat 42}{\par }" "\n"
    r"{\fs19\cf1 Departure\tab 08:15\par }}" "\n")

# JasperReports: every text element a text box shape placed on the page, \plain in each run, exact line heights,
# \cf0 resets; the body paragraph after them.
def text_box(left, top, right, bottom, text, words):
    return (r"{\shp{\*\shpinst\shpbxpage\shpbxignore\shpbypage\shpbyignore\shpwr3\shpz0\shpleft%d\shptop%d"
            r"\shpright%d\shpbottom%d{\sp{\sn shapeType}{\sv 202}}{\sp{\sn fFilled}{\sv 0}}{\sp{\sn fLine}{\sv 0}}"
            r"{\sp{\sn dxTextLeft}{\sv 0}}{\sp{\sn dxTextRight}{\sv 0}}{\shptxt{\pard\ql\li0\ri0\fi0\sl-280"
            r"{\plain%s %s}\par}}}}" "\n" % (left, top, right, bottom, words, text))


FILES["report-jasper.rtf"] = (
    r"{\rtf1\ansi\deff0" "\n"
    r"{\fonttbl{\f0\fnil\fcharset0 SansSerif;}{\f1\fnil\fcharset0 DejaVu Sans;}{\f2\fnil\fcharset0 DejaVu Serif;}}" "\n"
    r"{\colortbl;\red0\green0\blue0;\red255\green255\blue255;\red51\green51\blue153;}" "\n"
    r"{\info{\nofpages1}}" "\n"
    r"\viewkind1\paperw11906\paperh16838\margl0\margr0\margt0\margb0" "\n"
    r"\sectd\pgwsxn11906\pghsxn16838\marglsxn0\margrsxn0\margtsxn0\margbsxn0" "\n"
    + text_box(567, 567, 6237, 1134, "Invoice 2020-17", r"\f1\fs24\cf3\b")
    + text_box(567, 1300, 6237, 1600, "Customer: Ada Lovelace", r"\f2\fs20\cf1")
    + text_box(6500, 1300, 9500, 1600, "Due 30 days", r"\f2\fs20\cf1\i")
    + r"\pard\plain\sl-260\slmult0\sb60\sa60\li567{\plain\f1\fs18\cf0 Body text after the boxes, "
    r"{\plain\f1\fs18\cf0\ul underlined}{\plain\f1\fs18\cf0  and }{\plain\f1\fs18\cf0\strike struck}.}\par" "\n}\n")

# OpenOffice.org 1.x / StarOffice: \*\pgdsctbl, \hich/\loch/\dbch font triples on every run, styles with
# hyphenation groups, font alternatives.
def ooo(text, words=""):
    return (r"{\rtlch \ltrch\loch\f1\fs24\lang1031\i0\b0%s %s}" % (words, text))


FILES["openoffice1.rtf"] = (
    r"{\rtf1\ansi\deff0\adeflang1025" "\n"
    r"{\fonttbl{\f0\froman\fprq2\fcharset0 Times New Roman;}{\f1\froman\fprq2\fcharset0 Thorndale{\*\falt Times New "
    r"Roman};}{\f2\fswiss\fprq2\fcharset0 Albany{\*\falt Arial};}{\f3\fnil\fprq2\fcharset0 Andale Sans UI{\*\falt "
    r"Arial Unicode MS};}{\f4\fmodern\fprq1\fcharset0 Cumberland{\*\falt Courier New};}{\f5\fnil\fprq2\fcharset2 "
    r"StarSymbol;}}" "\n"
    r"{\colortbl;\red0\green0\blue0;\red128\green128\blue128;\red0\green0\blue128;\red230\green0\blue0;}" "\n"
    r"{\stylesheet{\ql \li0\ri0\nowidctlpar\wrapdefault\faauto\rin0\lin0\itap0 \rtlch\af3\afs24\lang255\ltrch\dbch"
    r"\af3\langfe255\hich\f1\fs24\lang1031\loch\f1\fs24\lang1031\snext1 Default;}" "\n"
    r"{\s2\sa120\cf0{\*\hyphen2\hyphlead2\hyphtrail2\hyphmax0}\rtlch\af3\afs24\lang255\ltrch\dbch\af3\langfe255"
    r"\hich\f1\fs24\lang1031\loch\f1\fs24\lang1031\sbasedon1\snext2 Text body;}" "\n"
    r"{\s3\sb240\sa120\keepn\cf0{\*\hyphen2\hyphlead2\hyphtrail2\hyphmax0}\rtlch\af3\afs28\lang255\ltrch\dbch\af3"
    r"\langfe255\hich\f2\fs28\lang1031\loch\f2\fs28\lang1031\sbasedon1\snext2 Heading;}}" "\n"
    r"{\info{\creatim\yr2004\mo10\dy12\hr14\min20}{\revtim\yr2004\mo10\dy12\hr14\min31}{\printim\yr1601\mo1\dy1\hr0"
    r"\min0}{\comment StarWriter}{\vern6450}}\deftab709" "\n"
    r"{\*\pgdsctbl" "\n"
    r"{\pgdsc0\pgdscuse195\pgwsxn11905\pghsxn16837\marglsxn1134\margrsxn1134\margtsxn1134\margbsxn1134\pgdscnxt0 "
    r"Standard;}}" "\n"
    r"\paperh16837\paperw11905\margl1134\margr1134\margt1134\margb1134\sectd\sbknone\pgwsxn11905\pghsxn16837"
    r"\marglsxn1134\margrsxn1134\margtsxn1134\margbsxn1134\ftnbj\ftnstart1\ftnrstcont\ftnnar\aenddoc\aftnrstcont"
    r"\aftnstart1\aftnnrlc" "\n"
    r"\pard\plain \ltrpar\s3\sb240\sa120\keepn\cf0{\*\hyphen2\hyphlead2\hyphtrail2\hyphmax0}\rtlch\af3\afs28"
    r"\lang255\ltrch\dbch\af3\langfe255\hich\f2\fs28\lang1031\loch\f2\fs28\lang1031 {\rtlch \ltrch\loch\f2\fs28"
    r"\lang1031\i0\b0 Heading in Albany}" "\n" r"\par \pard\plain \ltrpar\s2\sa120\cf0{\*\hyphen2\hyphlead2"
    r"\hyphtrail2\hyphmax0}\rtlch\af3\afs24\lang255\ltrch\dbch\af3\langfe255\hich\f1\fs24\lang1031\loch\f1\fs24"
    r"\lang1031 " + ooo("Text body in Thorndale, ") + ooo("bold", r"\b") + r"{\rtlch\ltrch\dbch\af3\hich\f1\loch"
    r"\f1\fs24\lang1031\i0\b0 , }" + ooo("italic", r"\i") + ooo(", ") + ooo("red", r"\cf4") + ooo(", ") +
    ooo("Cumberland", r"\loch\f4") + ooo(", ") + ooo("outlined", r"\outl") + ooo(" and ") + ooo("shadowed", r"\shad") +
    ooo(", ") + ooo("Caps", r"\caps") + ooo(".") + "\n"
    r"\par \pard\plain \ltrpar\s2\qc\sa120\sl360\slmult1\tx1418\tqr\tx8505\cf0{\*\hyphen2\hyphlead2\hyphtrail2"
    r"\hyphmax0}\rtlch\af3\afs24\lang255\ltrch\dbch\af3\langfe255\hich\f1\fs24\lang1031\loch\f1\fs24\lang1031 " +
    ooo(r"Centred 1.5\tab tab\tab right") + "\n"
    r"\par \pard\plain \ltrpar\s2\sa120\cf0{\*\hyphen2\hyphlead2\hyphtrail2\hyphmax0}\rtlch\af3\afs24\lang255\ltrch"
    r"\dbch\af3\langfe255\hich\f1\fs24\lang1031\loch\f1\fs24\lang1031 " + ooo(r"Stra" "\\'df" r"e, " "\\'dc" r"bel, "
                                                                             r"K" "\\'e4" r"se") + ooo(" ") +
    ooo(r"\'b7", r"\loch\f5\hich\f5") + ooo(" symbol") + "\n" r"\par }" "\n")

# A Western file in code page 1252 with accents as \'xx, a \deff font used by text with no font of its own, and
# fonts given by their alternative names and pitch only.
FILES["western-1252.rtf"] = (
    r"{\rtf1\ansi\ansicpg1252\deff1\deflang1036{\fonttbl{\f0\froman\fprq2\fcharset0 Times New Roman;}"
    r"{\f1\fswiss\fprq2\fcharset0 Arial{\*\falt Helvetica};}{\f2\fnil\fprq0\fcharset0 Garamond{\*\falt Times};}"
    r"{\f3\fnil\fcharset2 Wingdings;}}" "\n"
    r"{\colortbl ;\red0\green0\blue0;\red128\green0\blue0;}" "\n"
    r"\pard\fs24 " + hexes("Caf\u00e9 cr\u00e8me br\u00fbl\u00e9e, \u00c0 bient\u00f4t, \u00e7a va? Stra\u00dfe, "
                           "\u00e6\u00f8\u00e5 \u00d1and\u00fa \u201cguillemets\u201d \u00ab ok \u00bb \u20ac 5 "
                           "\u2026 \u2013 \u2014 \u2122 \u00a9", "cp1252") + r"\par" "\n"
    r"\pard\sb120\sa120\sl-300\slmult0\f2\fs26 " + hexes("Garamond: na\u00efve fa\u00e7ade, \u0152uvre", "cp1252") +
    r"\par" "\n"
    r"\pard\tx1000\tqc\tx5000\tqdec\tx8000\f0\fs22 \b " + hexes("R\u00e9sum\u00e9", "cp1252") + r"\b0\tab "
    r"\i centre\i0\tab 1 234,56\par" "\n"
    r"\pard\f1\cf2 " + hexes("Arial bordeaux \u00e0 l'\u00e9cran", "cp1252") + r"\cf0  {\f3\'fc} " + hexes(
        "fin.", "cp1252") + r"\par" "\n}\n")


# Java's Swing editor kit: a font table without groups, a colour table without the automatic entry (\cf0 is
# black), paragraph words that change from one paragraph to the next without \pard, tab stops, \u with '?'.
FILES["java-swing.rtf"] = (
    r"{\rtf1\ansi" "\n"
    r"{\fonttbl\f0\fnil Monospaced;\f1\fnil Dialog;\f2\fnil SansSerif;\f3\fnil Serif;}" "\n"
    r"{\colortbl\red0\green0\blue0;\red255\green0\blue0;\red0\green0\blue255;}" "\n" "\n"
    r"\li0\ri0\fi0\f1\fs24\i0\b0\ul0\cf0 Plain Dialog text, caf\'e9 \u8364\'3f 5\par" "\n"
    r"\f2\b bold SansSerif\b0  and \i italic\i0  \cf1 red\cf0  \ul under\ul0  \cf2\strike blue struck\strike0\cf0 \par" "\n"
    r"\f0\fs20 Monospaced ten\par" "\n"
    r"\qc\f3\fs28 Serif centred\par" "\n"
    r"\ql\li720\sb120\sa240\tx2880\tqr\tx5760\f1\fs24 indented\tab tab\tab right\par" "\n"
    r"\li0\sb0\sa0\super 1\nosupersub  note\par" "\n}\n")

# .NET's RichTextBox: WordPad's engine at the control's own font (8.25 pt Microsoft Sans Serif, \fs17).
FILES["dotnet-richtextbox.rtf"] = (
    r"{\rtf1\ansi\ansicpg1252\deff0\nouicompat\deflang1033{\fonttbl{\f0\fnil\fcharset0 Microsoft Sans Serif;}"
    r"{\f1\fnil\fcharset0 Segoe UI;}{\f2\fnil\fcharset204 Tahoma;}}" "\n"
    r"{\colortbl ;\red255\green0\blue0;\red0\green128\blue0;}" "\n"
    r"{\*\generator Riched20 10.0.19041}\viewkind4\uc1 " "\n"
    r"\pard\f0\fs17\lang1033 Default 8.25 point text\par" "\n"
    r"\b\f1\fs18 Segoe bold 9\b0\par" "\n"
    r"\cf1\i red italic\cf0\i0 , \highlight2 green highlight\highlight0 , \f2\lang1049 "
    "\\'d2\\'e0\\'f5\\'ee\\'ec\\'e0" r"\f0\lang1033\par" "\n"
    r"\pard\qc\fs17 centred\par" "\n"
    r"\pard\li360\fi-360\tx360 1.\tab numbered by hand\par" "\n}\n")


# Scripts and small generators that write RTF by hand: no font table, no \deff; readers show the text in their own
# default font. A link, a bold run and a Western accent.
FILES["generator-no-fonts.rtf"] = (
    r"{\rtf1\ansi\ansicpg1252" "\n"
    r"{\b Report} for caf\'e9 orders\par" "\n"
    r'See {\field{\*\fldinst HYPERLINK "http://example.org/orders"}{\fldrslt the order list}} and '
    r"{\i the notes}.\par" "\n"
    r"\qc\fs28 Total: 12\par" "\n}\n")

# Word 2016's borders and shading: a heading style's rule below, a box over two paragraphs with a rule between
# them, a shaded note ruled above and below, a bar beside a quotation, and runs shaded by percentage and boxed.
FILES["word-borders-shading.rtf"] = (
    r"{\rtf1\adeflang1025\ansi\ansicpg1252\uc1\adeff0\deff0\stshfdbch0\stshfloch37\stshfhich37\stshfbi0\deflang1033"
    r"{\fonttbl{\f0\fbidi \froman\fcharset0\fprq2{\*\panose 02020603050405020304}Times New Roman;}"
    r"{\f37\fbidi \fswiss\fcharset0\fprq2{\*\panose 020f0502020204030204}Calibri;}}" "\n"
    r"{\colortbl;\red0\green0\blue0;\red0\green0\blue255;\red47\green84\blue150;\red255\green242\blue204;"
    r"\red192\green0\blue0;\red112\green173\blue71;\red255\green255\blue0;\red217\green226\blue243;}" "\n"
    r"{\stylesheet{\ql \li0\ri0\sa160\sl259\slmult1\widctlpar\wrapdefault\aspalpha\aspnum\faauto\adjustright\rin0\lin0"
    r"\itap0 \rtlch\fcs1 \af0\afs22\alang1025 \ltrch\fcs0 \f37\fs22\lang1033\langfe1033\cgrid\langnp1033\langfenp1033 "
    r"\snext0 \sqformat \spriority0 Normal;}" "\n"
    r"{\s1\ql \li0\ri0\sb240\sa60\keepn\widctlpar\brdrb\brdrs\brdrw12\brsp1\brdrcf3 \wrapdefault\aspalpha\aspnum\faauto"
    r"\outlinelevel0\adjustright\rin0\lin0\itap0 \rtlch\fcs1 \ab\af0\afs32\alang1025 \ltrch\fcs0 "
    r"\b\f37\fs32\cf3\lang1033\langfe1033\kerning32\cgrid\langnp1033\langfenp1033 \sbasedon0 \snext0 \sqformat "
    r"\spriority9 heading 1;}}" "\n"
    r"\pard\plain \ltrpar\s1\ql \li0\ri0\sb240\sa60\keepn\widctlpar\brdrb\brdrs\brdrw12\brsp1\brdrcf3 \wrapdefault"
    r"\aspalpha\aspnum\faauto\outlinelevel0\adjustright\rin0\lin0\itap0 \rtlch\fcs1 \ab\af0\afs32\alang1025 \ltrch\fcs0 "
    r"\b\f37\fs32\cf3\lang1033\langfe1033\kerning32\cgrid\langnp1033\langfenp1033 {\rtlch\fcs1 \af0 \ltrch\fcs0 "
    r"A heading with a rule below}{\rtlch\fcs1 \af0 \ltrch\fcs0 \par }" "\n"
    r"\pard\plain \ltrpar\ql \li0\ri0\sa160\sl259\slmult1\widctlpar\box\brdrs\brdrw4\brsp1 \brdrbtw\brdrs\brdrw4"
    r"\brsp1 \wrapdefault\aspalpha\aspnum\faauto\adjustright\rin0\lin0\itap0 \rtlch\fcs1 \af0\afs22\alang1025 "
    r"\ltrch\fcs0 \f37\fs22\lang1033\langfe1033\cgrid\langnp1033\langfenp1033 {\rtlch\fcs1 \af0 \ltrch\fcs0 "
    r"First line of a boxed address\par Second line in the same box\par }" "\n"
    r"\pard \ltrpar\ql \li0\ri0\sa160\sl259\slmult1\widctlpar\wrapdefault\aspalpha\aspnum\faauto\adjustright\rin0\lin0"
    r"\itap0 {\rtlch\fcs1 \af0 \ltrch\fcs0 Plain text between the boxes.\par }" "\n"
    r"\pard \ltrpar\ql \li360\ri360\sa160\sl259\slmult1\widctlpar\brdrt\brdrdb\brdrw15\brsp4\brdrcf5 \brdrb\brdrdb"
    r"\brdrw15\brsp4\brdrcf5 \wrapdefault\aspalpha\aspnum\faauto\adjustright\rin360\lin360\itap0 \cbpat4 "
    r"{\rtlch\fcs1 \af0 \ltrch\fcs0 A shaded note with double rules above and below.\par }" "\n"
    r"\pard \ltrpar\ql \li0\ri0\sa160\sl259\slmult1\widctlpar\wrapdefault\aspalpha\aspnum\faauto\adjustright\rin0\lin0"
    r"\itap0 \cbpat8 {\rtlch\fcs1 \af0 \ltrch\fcs0 A shaded paragraph with }{\rtlch\fcs1 \af0 \ltrch\fcs0 "
    r"\chshdng0\chcfpat0\chcbpat7 shaded words}{\rtlch\fcs1 \af0 \ltrch\fcs0  and }{\rtlch\fcs1 \af0 \ltrch\fcs0 "
    r"\chbrdr\brdrs\brdrw4\brsp0 \chshdng2000\chcfpat1\chcbpat0 a boxed word}{\rtlch\fcs1 \af0 \ltrch\fcs0  in it.\par }"
    "\n"
    r"\pard \ltrpar\ql \li0\ri0\sa160\sl259\slmult1\widctlpar\brdrl\brdrdot\brdrw30\brsp4\brdrcf6 \wrapdefault\aspalpha"
    r"\aspnum\faauto\adjustright\rin0\lin0\itap0 {\rtlch\fcs1 \af0 \ltrch\fcs0 A quotation marked by a dotted rule "
    r"at its left.\par }" "\n}\n")


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                                                "data", "handmade")
    os.makedirs(folder, exist_ok=True)
    for name, text in FILES.items():
        with open(os.path.join(folder, name), "w", encoding="latin-1", newline="") as f:
            f.write(text)


if __name__ == "__main__":
    main()
