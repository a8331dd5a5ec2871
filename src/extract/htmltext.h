#pragma once

#include <QByteArray>
#include <QString>

// The text of an HTML document as a mail reader shows it: tags dropped, entities
// decoded, runs of blanks and line breaks folded to one blank (except inside
// <pre>), a line break (CR LF) for <br> and around block elements (paragraphs,
// headings, list items, table rows...), a tab between table cells; the head,
// scripts, styles and comments give nothing; a no-break space becomes a blank.
//
// encoding names the bytes' character set ("UTF-8", "windows-1251"); an empty
// name lets the document's own declaration decide. Broken HTML is mended as
// libxml2 mends it; elements nested deeper than its limit (256) end the text
// there; input above the size the reader takes in (64 MiB) gives empty text.
QString HtmlToText(const QByteArray &html, const QByteArray &encoding);
