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


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                                                "data", "handmade")
    os.makedirs(folder, exist_ok=True)
    for name, text in FILES.items():
        with open(os.path.join(folder, name), "w", encoding="latin-1", newline="") as f:
            f.write(text)


if __name__ == "__main__":
    main()
