#!/usr/bin/env python3
"""Makes a corpus for the built-in decoders benchmark.

  OUT/docx/  N DOCX files of about three pages: paragraphs, a numbered list,
             a table, a field (numbering.xml and styles.xml included)
  OUT/eml/   N messages: multipart/mixed with text/plain (quoted-printable) and
             text/html (base64) alternatives and a 20 KB base64 attachment
  OUT/rtf/   N RTF files of the same text as the DOCX files
  OUT/mbox/  N/50 mailboxes of 50 messages each

Usage: make_decoder_corpus.py OUT [--count N] [--seed S]
"""
import argparse
import base64
import os
import quopri
import random
import zipfile

WORDS = ("the of and to in is that for it as was with be by on not he this are or his from at "
         "which but have an they you were her she there been one all we their has would when if "
         "so no will can more about said what up its into than them only some could new other "
         "time these two may first then do any like my now over such our man me even most made "
         "café naïve Straße Zürich").split()

W = 'xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"'


def sentence(rng):
    return " ".join(rng.choice(WORDS) for _ in range(rng.randint(8, 24))).capitalize() + "."


def paragraphs(rng, n):
    return [" ".join(sentence(rng) for _ in range(rng.randint(2, 5))) for _ in range(n)]


def esc(s):
    return s.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


def docx(rng, path):
    body = []
    for p in paragraphs(rng, 30):
        body.append('<w:p><w:pPr><w:pStyle w:val="Normal"/></w:pPr><w:r><w:rPr><w:b/></w:rPr>'
                    '<w:t xml:space="preserve">%s</w:t></w:r></w:p>' % esc(p))
    for p in paragraphs(rng, 6):
        body.append('<w:p><w:pPr><w:numPr><w:ilvl w:val="0"/><w:numId w:val="1"/></w:numPr></w:pPr>'
                    '<w:r><w:t>%s</w:t></w:r></w:p>' % esc(p[:80]))
    rows = []
    for _ in range(5):
        cells = "".join('<w:tc><w:tcPr><w:tcW w:w="2000" w:type="dxa"/></w:tcPr><w:p><w:r><w:t>%s</w:t>'
                        '</w:r></w:p></w:tc>' % esc(sentence(rng)[:40]) for _ in range(4))
        rows.append("<w:tr>%s</w:tr>" % cells)
    body.append("<w:tbl><w:tblPr/><w:tblGrid/>%s</w:tbl>" % "".join(rows))
    body.append('<w:p><w:r><w:fldChar w:fldCharType="begin"/></w:r><w:r><w:instrText>PAGE</w:instrText></w:r>'
                '<w:r><w:fldChar w:fldCharType="separate"/></w:r><w:r><w:t>1</w:t></w:r>'
                '<w:r><w:fldChar w:fldCharType="end"/></w:r></w:p>')
    document = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?><w:document %s><w:body>%s'
                '<w:sectPr/></w:body></w:document>' % (W, "".join(body)))
    numbering = ('<?xml version="1.0"?><w:numbering %s><w:abstractNum w:abstractNumId="0"><w:lvl w:ilvl="0">'
                 '<w:start w:val="1"/><w:numFmt w:val="decimal"/><w:lvlText w:val="%%1."/></w:lvl>'
                 '</w:abstractNum><w:num w:numId="1"><w:abstractNumId w:val="0"/></w:num></w:numbering>' % W)
    styles = ('<?xml version="1.0"?><w:styles %s><w:style w:type="paragraph" w:default="1" w:styleId="Normal">'
              '<w:name w:val="Normal"/></w:style></w:styles>' % W)
    rels = ('<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
            '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/'
            'officeDocument" Target="word/document.xml"/></Relationships>')
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("[Content_Types].xml", '<?xml version="1.0"?><Types xmlns="http://schemas.openxmlformats.org/'
                   'package/2006/content-types"/>')
        z.writestr("_rels/.rels", rels)
        z.writestr("word/document.xml", document)
        z.writestr("word/numbering.xml", numbering)
        z.writestr("word/styles.xml", styles)


def rtf(rng, path):
    out = ["{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}"
           "{\\colortbl;\\red0\\green0\\blue0;}{\\*\\generator bench;}\\pard "]
    for p in paragraphs(rng, 36):
        enc = "".join(c if ord(c) < 128 else "\\'%02x" % c.encode("cp1252")[0] for c in p)
        out.append("{\\b %s}\\par\n" % enc)
    for _ in range(5):
        out.append("\\trowd\\cellx2000\\cellx4000\\cellx6000\\cellx8000\\intbl " +
                   "".join("%s\\cell " % sentence(rng)[:40].encode("ascii", "replace").decode() for _ in range(4)) +
                   "\\row\n")
    out.append("}")
    with open(path, "w", encoding="ascii") as f:
        f.write("".join(out))


def message(rng, i):
    plain = "\n".join(paragraphs(rng, 12))
    html = "<html><body>%s</body></html>" % "".join("<p>%s</p>" % esc(p) for p in paragraphs(rng, 12))
    attachment = bytes(rng.getrandbits(8) for _ in range(20000))
    qp = quopri.encodestring(plain.encode("utf-8")).decode("ascii")
    b64html = base64.encodebytes(html.encode("utf-8")).decode("ascii")
    b64att = base64.encodebytes(attachment).decode("ascii")
    return ("From: Sender %d <sender%d@example.com>\n"
            "To: someone@example.com\n"
            "Subject: =?UTF-8?Q?Report_n=C2=B0_%d?=\n"
            "Date: Mon, 1 Jan 2024 10:00:00 +0000\n"
            "MIME-Version: 1.0\n"
            "Content-Type: multipart/mixed; boundary=\"outer\"\n\n"
            "This is a multi-part message in MIME format.\n"
            "--outer\nContent-Type: multipart/alternative; boundary=\"inner\"\n\n"
            "--inner\nContent-Type: text/plain; charset=utf-8\nContent-Transfer-Encoding: quoted-printable\n\n"
            "%s\n--inner\nContent-Type: text/html; charset=utf-8\nContent-Transfer-Encoding: base64\n\n"
            "%s--inner--\n"
            "--outer\nContent-Type: application/octet-stream; name=\"data.bin\"\n"
            "Content-Disposition: attachment; filename=\"data.bin\"\nContent-Transfer-Encoding: base64\n\n"
            "%s--outer--\n") % (i, i, i, qp, b64html, b64att)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("out")
    ap.add_argument("--count", type=int, default=500)
    ap.add_argument("--seed", type=int, default=7)
    args = ap.parse_args()
    rng = random.Random(args.seed)
    for kind in ("docx", "eml", "rtf", "mbox"):
        os.makedirs(os.path.join(args.out, kind), exist_ok=True)
    for i in range(args.count):
        docx(rng, os.path.join(args.out, "docx", "d%05d.docx" % i))
        rtf(rng, os.path.join(args.out, "rtf", "r%05d.rtf" % i))
        with open(os.path.join(args.out, "eml", "m%05d.eml" % i), "w", encoding="ascii", newline="\r\n") as f:
            f.write(message(rng, i))
    for b in range(max(1, args.count // 50)):
        with open(os.path.join(args.out, "mbox", "b%03d.mbox" % b), "w", encoding="ascii") as f:
            for j in range(50):
                f.write("From sender@example.com Mon Jan  1 10:00:00 2024\n")
                f.write(message(rng, j))
                f.write("\n")


if __name__ == "__main__":
    main()
