"""What LibreOffice shows of a document's formatting, read from its flat ODF export (.fodt) as plain facts:
one line per paragraph (alignment, indents, spacing, line height, tab stops, page break before, keeping
with the next, borders with their space to the text, background), one per run of characters of one
look (font, size, bold, italic, underline kind, strike, caps, small caps, raised or lowered, colour, highlight,
letter spacing, scale, outline, shadow, relief, border), and one per table row (cells with their widths, merges, borders, shading, nesting).
Every property is resolved through the styles it inherits from, so that a paragraph style's bold and an
explicit bold read the same. Lengths are in twips rounded to 10, so that unit conversions do not count.
"""

import re
import xml.etree.ElementTree as ET

NS = {
    "office": "urn:oasis:names:tc:opendocument:xmlns:office:1.0",
    "style": "urn:oasis:names:tc:opendocument:xmlns:style:1.0",
    "text": "urn:oasis:names:tc:opendocument:xmlns:text:1.0",
    "table": "urn:oasis:names:tc:opendocument:xmlns:table:1.0",
    "fo": "urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0",
    "svg": "urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0",
}


def q(name):
    prefix, local = name.split(":")
    return "{%s}%s" % (NS[prefix], local)


PARAGRAPH_PROPERTIES = [
    ("align", "fo:text-align"),
    ("left", "fo:margin-left"),
    ("right", "fo:margin-right"),
    ("first", "fo:text-indent"),
    ("before", "fo:margin-top"),
    ("after", "fo:margin-bottom"),
    ("line", "fo:line-height"),
    ("at-least", "style:line-height-at-least"),
    ("line-spacing", "style:line-spacing"),
    ("break", "fo:break-before"),
    ("keep", "fo:keep-with-next"),
    ("border", "fo:border"),
    ("border-left", "fo:border-left"),
    ("border-right", "fo:border-right"),
    ("border-top", "fo:border-top"),
    ("border-bottom", "fo:border-bottom"),
    ("padding", "fo:padding"),
    ("padding-left", "fo:padding-left"),
    ("padding-right", "fo:padding-right"),
    ("padding-top", "fo:padding-top"),
    ("padding-bottom", "fo:padding-bottom"),
    ("background", "fo:background-color"),
]

CHARACTER_PROPERTIES = [
    ("font", "style:font-name"),
    ("family", "fo:font-family"),
    ("size", "fo:font-size"),
    ("weight", "fo:font-weight"),
    ("style", "fo:font-style"),
    ("underline", "style:text-underline-style"),
    ("underline-type", "style:text-underline-type"),
    ("underline-width", "style:text-underline-width"),
    ("underline-mode", "style:text-underline-mode"),
    ("strike", "style:text-line-through-style"),
    ("strike-type", "style:text-line-through-type"),
    ("transform", "fo:text-transform"),
    ("variant", "fo:font-variant"),
    ("position", "style:text-position"),
    ("color", "fo:color"),
    ("window-color", "style:use-window-font-color"),
    ("background", "fo:background-color"),
    ("spacing", "fo:letter-spacing"),
    ("scale", "style:text-scale"),
    ("outline", "style:text-outline"),
    ("shadow", "fo:text-shadow"),
    ("relief", "style:font-relief"),
]

CELL_PROPERTIES = [
    ("border", "fo:border"),
    ("border-left", "fo:border-left"),
    ("border-right", "fo:border-right"),
    ("border-top", "fo:border-top"),
    ("border-bottom", "fo:border-bottom"),
    ("shading", "fo:background-color"),
]

UNITS = {"in": 1440.0, "cm": 1440.0 / 2.54, "mm": 144.0 / 2.54, "pt": 20.0, "pc": 240.0, "px": 15.0}


def twips(value):
    """A length as twips rounded to 10; other values unchanged."""
    match = re.fullmatch(r"(-?[0-9.]+)(in|cm|mm|pt|pc|px)", value or "")
    if not match:
        return value
    return str(int(round(float(match.group(1)) * UNITS[match.group(2)] / 10.0)) * 10)


def border(value):
    """A border (width, line style, colour) with its width in twips; None for none."""
    if value is None or value == "none":
        return None
    parts = value.split()
    return " ".join(twips(part) if re.match(r"-?[0-9.]", part) else part for part in parts)


def box_sides(chain, kind):
    """Each side's border, and its padding where it has a border, as (name, value): a side takes the nearest
    style's own word for it or else its word for all four sides. Four equal sides are one fact."""
    facts = []
    for prefix, normal in (("border", border), ("padding", twips)):
        values = {}
        for side in ("left", "right", "top", "bottom"):
            if prefix == "padding" and "border-" + side not in values_of_borders(facts):
                continue
            value = Styles.lookup(chain, kind, "fo:%s-%s" % (prefix, side)) or Styles.lookup(chain, kind, "fo:" + prefix)
            value = normal(value) if value is not None else None
            if value is not None and value != "0":
                values[side] = value
        if len(values) == 4 and len(set(values.values())) == 1:
            facts.append((prefix, next(iter(values.values()))))
        else:
            facts += [("%s-%s" % (prefix, side), value) for side, value in values.items()]
    return facts


def values_of_borders(facts):
    """The sides that have a border among `facts`, by their names."""
    names = {name for name, _ in facts}
    if "border" in names:
        return {"border-left", "border-right", "border-top", "border-bottom"}
    return names


class Styles:
    """The named, automatic and default styles of one document, with inheritance."""

    def __init__(self, root):
        self.styles = {}  # (family, name) -> element
        self.defaults = {}  # family -> element
        self.fonts = {}  # font face name -> family name
        for face in root.iter(q("style:font-face")):
            self.fonts[face.get(q("style:name"))] = (face.get(q("svg:font-family")) or "").strip("'\"")
        for container in ("office:styles", "office:automatic-styles"):
            for holder in root.iter(q(container)):
                for style in holder.findall(q("style:style")):
                    self.styles[(style.get(q("style:family")), style.get(q("style:name")))] = style
                for style in holder.findall(q("style:default-style")):
                    self.defaults[style.get(q("style:family"))] = style

    def chain(self, family, name):
        """The style and those it inherits from, nearest first, then the family's default style."""
        seen = set()
        out = []
        while name and (family, name) in self.styles and name not in seen:
            seen.add(name)
            style = self.styles[(family, name)]
            out.append(style)
            name = style.get(q("style:parent-style-name"))
        if family in self.defaults:
            out.append(self.defaults[family])
        return out

    @staticmethod
    def lookup(chain, kind, attribute):
        for style in chain:
            properties = style.find(q(kind))
            if properties is not None and properties.get(q(attribute)) is not None:
                return properties.get(q(attribute))
        return None


def tab_stops(chain):
    for style in chain:
        properties = style.find(q("style:paragraph-properties"))
        if properties is None:
            continue
        stops = properties.find(q("style:tab-stops"))
        if stops is None:
            continue
        out = []
        for stop in stops.findall(q("style:tab-stop")):
            leader = stop.get(q("style:leader-text")) or stop.get(q("style:leader-style")) or ""
            if leader in ("none", " "):
                leader = ""
            out.append("%s/%s/%s" % (twips(stop.get(q("style:position"))), stop.get(q("style:type")) or "left",
                                     leader))
        return out
    return []


def colour(chain):
    """The nearest style's colour: "auto" where it uses the window's text colour."""
    for style in chain:
        properties = style.find(q("style:text-properties"))
        if properties is None:
            continue
        if properties.get(q("style:use-window-font-color")) == "true":
            return "auto"
        if properties.get(q("fo:color")) is not None:
            return properties.get(q("fo:color"))
    return "auto"


def character_look(styles, chain):
    look = ["color=" + colour(chain)]
    for key, attribute in CHARACTER_PROPERTIES:
        if key in ("color", "window-color"):
            continue
        value = Styles.lookup(chain, "style:text-properties", attribute)
        if key == "font" and value is not None:
            value = styles.fonts.get(value, value)
            key = "family"
        elif key == "family" and value is not None:
            value = value.strip("'\"")
        if key == "family" and value is not None:
            value = value.strip()
        if value is None:
            continue
        if key in ("spacing",):
            value = twips(value)
        if key == "spacing" and value in ("0", "normal"):
            continue
        if key in ("underline", "strike") and value == "none":
            continue
        if key == "weight" and value in ("normal", "400"):
            continue
        if key in ("style", "transform", "variant") and value in ("normal", "none"):
            continue
        if key == "position" and value.split()[0] in ("0%", "0"):
            continue
        if key == "background" and value == "transparent":
            continue
        if key == "scale" and value == "100%":
            continue
        if (key, value) in (("outline", "false"), ("shadow", "none"), ("relief", "none")):
            continue
        look.append("%s=%s" % (key, value))
    look += ["%s=%s" % fact for fact in box_sides(chain, "style:text-properties")]
    # The font given twice (by face and by family) counts once.
    families = [item for item in look if item.startswith("family=")]
    look = [item for item in look if not item.startswith("family=")] + families[:1]
    if not any(item.startswith("underline=") for item in look):
        look = [item for item in look if not item.startswith("underline-")]
    if not any(item.startswith("strike=") for item in look):
        look = [item for item in look if not item.startswith("strike-")]
    return " ".join(sorted(look))


class Facts:
    def __init__(self, root):
        self.styles = Styles(root)
        self.lines = []
        self.tables = 0
        body = root.find(q("office:body"))
        text = body.find(q("office:text")) if body is not None else None
        if text is not None:
            self.walk(text, 0)
        # The headers and footers of the page styles the text uses: their paragraphs and runs the same way.
        used = {"Standard"} | {s.get(q("style:master-page-name")) for s in root.iter(q("style:style"))}
        for master in root.iter(q("style:master-page")):
            if master.get(q("style:name")) not in used:
                continue
            for part in master:
                local = part.tag.split("}")[-1]
                if local.startswith("header") or local.startswith("footer"):
                    self.lines.append(local + ":")
                    self.walk(part, 0)

    def walk(self, element, depth):
        for child in element:
            if child.tag in (q("text:p"), q("text:h")):
                self.paragraph(child, depth)
            elif child.tag == q("table:table"):
                self.table(child, depth + 1)
            elif child.tag in (q("text:list"), q("text:list-item"), q("text:list-header"), q("text:section"),
                               q("table:table-header-rows"), q("table:table-rows")):
                self.walk(child, depth)

    def paragraph(self, p, depth):
        style = p.get(q("text:style-name"))
        chain = self.styles.chain("paragraph", style)
        facts = []
        for key, attribute in PARAGRAPH_PROPERTIES:
            if key.startswith("border") or key.startswith("padding"):
                continue
            value = Styles.lookup(chain, "style:paragraph-properties", attribute)
            if value is None:
                continue
            if key == "background" and value == "transparent":
                continue
            value = twips(value) if not value.endswith("%") else value
            if key == "align":
                value = {"start": "left", "end": "right", "justify": "justify"}.get(value, value)
                if value == "left":
                    continue
            elif key in ("line",) and value == "100%":
                continue
            elif key in ("break", "keep") and value in ("auto", "none"):
                continue
            elif value == "0":
                continue
            facts.append("%s=%s" % (key, value))
        facts += ["%s=%s" % fact for fact in box_sides(chain, "style:paragraph-properties")]
        tabs = tab_stops(chain)
        if tabs:
            facts.append("tabs=" + ",".join(tabs))
        runs = []
        self.runs(p, chain, runs)
        merged = []
        for text, look in runs:
            if merged and merged[-1][1] == look:
                merged[-1][0] += text
            else:
                merged.append([text, look])
        words = "".join(text for text, _ in merged).strip()
        indent = "  " * depth
        self.lines.append("%sparagraph %r: %s" % (indent, words[:40], " ".join(facts)))
        for text, look in merged:
            if text.strip():
                self.lines.append("%s  run %r: %s" % (indent, text.strip()[:40], look))

    def runs(self, element, chain, out):
        """(text, look) of every piece of text below `element`, with the look of the styles around it."""
        look = character_look(self.styles, chain)
        if element.text:
            out.append((element.text, look))
        for child in element:
            if child.tag == q("text:span"):
                inner = self.styles.chain("text", child.get(q("text:style-name"))) + chain
                self.runs(child, inner, out)
            elif child.tag in (q("text:tab"),):
                out.append(("\t", look))
            elif child.tag == q("text:s"):
                out.append((" " * int(child.get(q("text:c")) or 1), look))
            elif child.tag == q("text:line-break"):
                out.append(("\n", look))
            elif child.tag in (q("text:a"), q("text:bookmark-ref"), q("text:reference-ref")):
                self.runs(child, chain, out)
            if child.tail:
                out.append((child.tail, look))

    def table(self, table, depth):
        self.tables += 1
        widths = []
        for column in table.iter(q("table:table-column")):
            if column not in list(table.findall(q("table:table-column"))) and column not in self.columns_of(table):
                continue
            style = self.styles.chain("table-column", column.get(q("table:style-name")))
            width = Styles.lookup(style, "style:table-column-properties", "style:column-width")
            widths.extend([twips(width) or "?"] * int(column.get(q("table:number-columns-repeated")) or 1))
        indent = "  " * (depth - 1)
        self.lines.append("%stable at depth %d" % (indent, depth))
        for number, row in enumerate(self.rows_of(table)):
            cells = []
            column = 0
            for cell in row:
                if cell.tag not in (q("table:table-cell"), q("table:covered-table-cell")):
                    continue
                span = int(cell.get(q("table:number-columns-spanned")) or 1)
                if cell.tag == q("table:covered-table-cell"):
                    cells.append("covered")
                    column += 1
                    continue
                width = 0
                for w in widths[column:column + span]:
                    width += int(w) if w.lstrip("-").isdigit() else 0
                column += span
                facts = ["w%d" % (round(width / 20.0) * 20)]
                rows = int(cell.get(q("table:number-rows-spanned")) or 1)
                if rows > 1:
                    facts.append("rows%d" % rows)
                chain = self.styles.chain("table-cell", cell.get(q("table:style-name")))
                for key, attribute in CELL_PROPERTIES:
                    value = Styles.lookup(chain, "style:table-cell-properties", attribute)
                    if value and value not in ("none", "transparent"):
                        facts.append("%s=%s" % (key, re.sub(r"[0-9.]+(in|cm|mm|pt)", lambda m: twips(m.group(0)), value)))
                cells.append(" ".join(facts))
            self.lines.append("%s  row %d: %s" % (indent, number, " | ".join(cells)))
            for cell in row:
                if cell.tag == q("table:table-cell"):
                    self.walk(cell, depth)

    @staticmethod
    def columns_of(table):
        out = list(table.findall(q("table:table-column")))
        for group in table.findall(q("table:table-columns")):
            out.extend(group.findall(q("table:table-column")))
        return out

    @staticmethod
    def rows_of(table):
        out = []
        for child in table:
            if child.tag == q("table:table-row"):
                out.append(child)
            elif child.tag in (q("table:table-header-rows"), q("table:table-rows")):
                out.extend(child.findall(q("table:table-row")))
        return out


def facts(path):
    """The lines of facts of one .fodt file."""
    return Facts(ET.parse(path).getroot()).lines
