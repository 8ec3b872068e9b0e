"""The structure of a document as LibreOffice reads it, from its flat ODF (.fodt): one line per fact.

Facts: each list item (its level and its level's numbering or bullet), each link's target, each field (its
kind, and its instruction where LibreOffice keeps one), each header's and footer's text, each page layout's
size and margins, each picture or object frame with its size, and each tracked change (its kind, author, time
and the text it covers).
"""
import xml.etree.ElementTree as ET

NS = {
    "office": "urn:oasis:names:tc:opendocument:xmlns:office:1.0",
    "style": "urn:oasis:names:tc:opendocument:xmlns:style:1.0",
    "text": "urn:oasis:names:tc:opendocument:xmlns:text:1.0",
    "draw": "urn:oasis:names:tc:opendocument:xmlns:drawing:1.0",
    "fo": "urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0",
    "svg": "urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0",
    "xlink": "http://www.w3.org/1999/xlink",
    "dc": "http://purl.org/dc/elements/1.1/",
}
TEXT = "{%s}" % NS["text"]
# Fields LibreOffice makes of RTF fields; what they show is computed, so only their kind counts.
FIELD_TAGS = {"page-number", "page-count", "date", "time", "author-name", "title", "subject", "file-name",
              "chapter", "sequence", "bookmark-ref", "reference-ref", "word-count", "character-count",
              "user-field-get", "drop-down", "text-input", "database-display", "hidden-text",
              "conditional-text", "execute-macro", "table-of-content", "alphabetical-index", "bibliography"}


def attr(element, name):
    prefix, local = name.split(":")
    return element.get("{%s}%s" % (NS[prefix], local))


def text_of(element):
    return " ".join("".join(element.itertext()).split())


def list_styles(root):
    """Each list style's levels: 'numbered 1 .' or 'bullet •'."""
    styles = {}
    for style in root.iter("{%s}list-style" % NS["text"]):
        levels = {}
        for level in style:
            number = attr(level, "text:level")
            if level.tag == TEXT + "list-level-style-number":
                levels[number] = "numbered %s%s" % (attr(level, "style:num-format") or "",
                                                    attr(level, "style:num-suffix") or "")
            elif level.tag == TEXT + "list-level-style-bullet":
                levels[number] = "bullet %s" % (attr(level, "text:bullet-char") or "")
        styles[attr(style, "style:name")] = levels
    return styles


def list_facts(body, styles):
    facts = []

    def walk(element, depth, style):
        for child in element:
            if child.tag == TEXT + "list":
                walk(child, depth + 1, attr(child, "text:style-name") or style)
            elif child.tag == TEXT + "list-item":
                for part in child:
                    if part.tag == TEXT + "list":
                        walk(part, depth + 1, attr(part, "text:style-name") or style)
                    elif part.tag in (TEXT + "p", TEXT + "h"):
                        kind = styles.get(style, {}).get(str(depth), "?")
                        facts.append("list item level %d %s: %s" % (depth, kind, text_of(part)))
            else:
                walk(child, depth, style)

    walk(body, 0, None)
    return facts


def change_facts(body):
    """Each tracked change: its kind, author and time, and the text between its start and end marks."""
    regions = {}
    for region in body.iter(TEXT + "changed-region"):
        for kind in region:
            info = kind.find("office:change-info", NS)
            creator = info.findtext("dc:creator", "", NS) if info is not None else ""
            date = info.findtext("dc:date", "", NS) if info is not None else ""
            regions[attr(region, "text:id")] = "change %s by %s at %s" % (kind.tag.split("}")[-1], creator, date)
    covered = {}
    open_ids = []

    def walk(element):
        if element.tag == TEXT + "tracked-changes":
            return
        if element.tag == TEXT + "change-start":
            open_ids.append(attr(element, "text:change-id"))
        elif element.tag == TEXT + "change-end":
            ident = attr(element, "text:change-id")
            if ident in open_ids:
                open_ids.remove(ident)
        if element.text:
            for ident in open_ids:
                covered[ident] = covered.get(ident, "") + element.text
        for child in element:
            walk(child)
            if child.tail:
                for ident in open_ids:
                    covered[ident] = covered.get(ident, "") + child.tail

    walk(body)
    return ["%s: %s" % (regions[i], " ".join(covered.get(i, "").split())) for i in regions]


def facts(path):
    root = ET.parse(path).getroot()
    out = []
    styles = list_styles(root)
    body = root.find("office:body", NS)
    if body is not None:
        out += list_facts(body, styles)
        out += change_facts(body)
        for link in body.iter(TEXT + "a"):
            out.append("link %s: %s" % (attr(link, "xlink:href"), text_of(link)))
        for element in body.iter():
            local = element.tag.split("}")[-1]
            if element.tag.startswith(TEXT) and local in FIELD_TAGS:
                out.append("field %s" % local)
        for frame in body.iter("{%s}frame" % NS["draw"]):
            kinds = sorted({child.tag.split("}")[-1] for child in frame})
            out.append("frame %s %s x %s" % ("+".join(kinds), attr(frame, "svg:width"), attr(frame, "svg:height")))
    # The page styles that the text uses (LibreOffice makes others, unused, for some of its own styles).
    layouts = {}
    for layout in root.iter("{%s}page-layout" % NS["style"]):
        page = layout.find("style:page-layout-properties", NS)
        if page is not None:
            layouts[attr(layout, "style:name")] = "page %s x %s, margins %s %s %s %s" % tuple(
                attr(page, name) for name in ("fo:page-width", "fo:page-height", "fo:margin-left",
                                              "fo:margin-right", "fo:margin-top", "fo:margin-bottom"))
    used = {"Standard"} | {attr(s, "style:master-page-name") for s in root.iter("{%s}style" % NS["style"])}
    for master in root.iter("{%s}master-page" % NS["style"]):
        if attr(master, "style:name") not in used:
            continue
        out.append(layouts.get(attr(master, "style:page-layout-name"), "page ?"))
        for part in master:
            local = part.tag.split("}")[-1]
            if local.startswith("header") or local.startswith("footer"):
                text = text_of(part)
                if text:
                    out.append("%s: %s" % (local, text))
    return out
