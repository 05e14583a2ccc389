#!/usr/bin/env python3
"""Typesets the owner's manual from its text into a small PDF.

Input markup, one block a line: "# " title, "@ " subtitle, "## " heading,
"- " bullet, anything else a paragraph. Pages are A4 with the standard
Helvetica faces. The output is the same on every run: no dates, no ids.
"""

import sys

PAGE_W, PAGE_H = 595, 842
MARGIN_X, MARGIN_TOP, MARGIN_BOTTOM = 64, 72, 72
TEXT_W = PAGE_W - 2 * MARGIN_X
AMBER = (243 / 255, 194 / 255, 115 / 255)
DARK = (33 / 255, 34 / 255, 35 / 255)

# Advance widths (1/1000 em) of the printable ASCII characters 32 to 126.
REGULAR_WIDTHS = [278, 278, 355, 556, 556, 889, 667, 222, 333, 333, 389, 584, 278, 333, 278, 278,
                  556, 556, 556, 556, 556, 556, 556, 556, 556, 556, 278, 278, 584, 584, 584, 556,
                  1015, 667, 667, 722, 722, 667, 611, 778, 722, 278, 500, 667, 556, 833, 722, 778,
                  667, 778, 722, 667, 611, 722, 667, 944, 667, 667, 611, 278, 278, 278, 469, 556,
                  222, 556, 556, 500, 556, 556, 278, 556, 556, 222, 222, 500, 222, 833, 556, 556,
                  556, 556, 333, 500, 278, 556, 500, 722, 500, 500, 500, 334, 260, 334, 584]
BOLD_WIDTHS = [278, 333, 474, 556, 556, 889, 722, 278, 333, 333, 389, 584, 278, 333, 278, 278,
               556, 556, 556, 556, 556, 556, 556, 556, 556, 556, 333, 333, 584, 584, 584, 611,
               975, 722, 722, 722, 722, 667, 611, 778, 722, 278, 556, 722, 611, 833, 722, 778,
               667, 778, 722, 667, 611, 722, 667, 944, 667, 667, 611, 333, 278, 333, 584, 556,
               278, 556, 611, 556, 611, 556, 333, 611, 611, 278, 278, 556, 278, 889, 611, 611,
               611, 611, 389, 556, 333, 611, 556, 778, 556, 556, 500, 389, 280, 389, 584]

STYLES = {
    "title":    {"font": "F2", "size": 26, "leading": 32, "before": 0, "after": 4},
    "subtitle": {"font": "F1", "size": 12, "leading": 16, "before": 0, "after": 22},
    "heading":  {"font": "F2", "size": 14, "leading": 18, "before": 14, "after": 4},
    "body":     {"font": "F1", "size": 10.5, "leading": 14.5, "before": 0, "after": 6},
    "bullet":   {"font": "F1", "size": 10.5, "leading": 14.5, "before": 0, "after": 3},
}


def text_width(text, font, size):
    widths = BOLD_WIDTHS if font == "F2" else REGULAR_WIDTHS
    return sum(widths[ord(c) - 32] if 32 <= ord(c) <= 126 else 556 for c in text) * size / 1000


def wrap(text, font, size, width):
    lines, line = [], ""
    for word in text.split():
        candidate = word if not line else line + " " + word
        if text_width(candidate, font, size) <= width or not line:
            line = candidate
        else:
            lines.append(line)
            line = word
    if line:
        lines.append(line)
    return lines


def escape(text):
    return text.replace("\\", "\\\\").replace("(", "\\(").replace(")", "\\)")


def parse(source):
    blocks = []
    for raw in source.splitlines():
        line = raw.strip()
        if not line:
            continue
        for prefix, kind in (("## ", "heading"), ("# ", "title"), ("@ ", "subtitle"), ("- ", "bullet")):
            if line.startswith(prefix):
                blocks.append((kind, line[len(prefix):]))
                break
        else:
            blocks.append(("body", line))
    return blocks


class Typesetter:
    def __init__(self):
        self.pages = []
        self.ops = []
        self.y = 0
        self.new_page()

    def new_page(self):
        if self.ops:
            self.pages.append(self.ops)
        self.ops = []
        self.y = PAGE_H - MARGIN_TOP

    def text(self, x, y, font, size, content, colour=DARK):
        r, g, b = colour
        self.ops.append("%.3f %.3f %.3f rg BT /%s %g Tf %.2f %.2f Td (%s) Tj ET"
                        % (r, g, b, font, size, x, y, escape(content)))

    def rule(self, y):
        r, g, b = AMBER
        self.ops.append("%.3f %.3f %.3f RG 1.2 w %d %.2f m %d %.2f l S" % (r, g, b, MARGIN_X, y, PAGE_W - MARGIN_X, y))

    def block(self, kind, content):
        style = STYLES[kind]
        indent = 14 if kind == "bullet" else 0
        lines = wrap(content, style["font"], style["size"], TEXT_W - indent)
        needed = style["before"] + style["leading"] * min(len(lines), 3)
        if kind == "heading":
            needed += 3 * STYLES["body"]["leading"]
        if self.y - needed < MARGIN_BOTTOM:
            self.new_page()
        elif self.y < PAGE_H - MARGIN_TOP:
            self.y -= style["before"]

        for i, line in enumerate(lines):
            if self.y - style["leading"] < MARGIN_BOTTOM:
                self.new_page()
            self.y -= style["leading"]
            if kind == "bullet" and i == 0:
                self.text(MARGIN_X + 3, self.y, "F1", style["size"], "-", AMBER)
            self.text(MARGIN_X + indent, self.y, style["font"], style["size"], line)
        if kind == "title":
            self.rule(self.y - 8)
            self.y -= 8
        self.y -= style["after"]

    def finish(self):
        self.pages.append(self.ops)
        total = len(self.pages)
        for number, ops in enumerate(self.pages, 1):
            label = "Varnholt QZ61 Editor - Owner's Manual - page %d of %d" % (number, total)
            x = (PAGE_W - text_width(label, "F1", 8)) / 2
            r, g, b = (0.45, 0.45, 0.45)
            ops.append("%.3f %.3f %.3f rg BT /F1 8 Tf %.2f 40 Td (%s) Tj ET" % (r, g, b, x, escape(label)))
        return self.pages


def write_pdf(pages, out):
    objects = []

    def add(body):
        objects.append(body)
        return len(objects)

    catalog = add(None)
    pages_id = add(None)
    regular = add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>")
    bold = add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold /Encoding /WinAnsiEncoding >>")
    info = add("<< /Title (Varnholt QZ61 Editor Owner's Manual) /Producer (make_manual.py) >>")

    page_ids = []
    for ops in pages:
        stream = "\n".join(ops).encode("latin-1")
        content = add(b"<< /Length %d >>\nstream\n" % len(stream) + stream + b"\nendstream")
        page_ids.append(add("<< /Type /Page /Parent %d 0 R /MediaBox [0 0 %d %d] /Contents %d 0 R "
                            "/Resources << /Font << /F1 %d 0 R /F2 %d 0 R >> >> >>"
                            % (pages_id, PAGE_W, PAGE_H, content, regular, bold)))

    objects[catalog - 1] = "<< /Type /Catalog /Pages %d 0 R >>" % pages_id
    objects[pages_id - 1] = "<< /Type /Pages /Kids [%s] /Count %d >>" % (
        " ".join("%d 0 R" % p for p in page_ids), len(page_ids))

    data = bytearray(b"%PDF-1.4\n%\xe2\xe3\xcf\xd3\n")
    offsets = []
    for number, body in enumerate(objects, 1):
        offsets.append(len(data))
        if isinstance(body, str):
            body = body.encode("latin-1")
        data += b"%d 0 obj\n" % number + body + b"\nendobj\n"
    xref = len(data)
    data += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
    for offset in offsets:
        data += b"%010d 00000 n \n" % offset
    data += b"trailer\n<< /Size %d /Root %d 0 R /Info %d 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (
        len(objects) + 1, catalog, info, xref)
    out.write(bytes(data))


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: make_manual.py <manual.txt> <output.pdf>")
    with open(sys.argv[1], encoding="ascii") as source:
        blocks = parse(source.read())
    setter = Typesetter()
    for kind, content in blocks:
        setter.block(kind, content)
    with open(sys.argv[2], "wb") as out:
        write_pdf(setter.finish(), out)


if __name__ == "__main__":
    main()
