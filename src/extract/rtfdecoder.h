#pragma once

#include "decoder.h"

#include <QString>

// The built-in RTF decoder: the plain text that a rich-text control shows for
// the document. Paragraphs and line breaks are separated by CR LF (none after
// the last paragraph); a table row gives its cells separated by tabs. Text in
// 8-bit form is decoded in the code page of its font or of the document
// (\ansicpg), \uN escapes honour \ucN. Font and colour tables, style sheets,
// document information, pictures, objects, headers, footers, footnotes, list
// marker texts, field instructions and every "\*" destination are skipped.
//
// Throws TarvolinError when the file cannot be read, is not RTF, or nests its
// groups deeper than the reader allows.
QString ConvertRtfToString(const QString &path, const DecodeContext &context = {});

// RTF held in memory, as a mail message stores its body. RTF that wraps an HTML
// document (\fromhtml1) gives that HTML document, with html set; other RTF gives
// the text ConvertRtfToString would. Throws as ConvertRtfToString does.
struct RtfText
{
    QString text;
    bool html = false;
};
RtfText ReadRtfBytes(const QByteArray &rtf, const DecodeContext &context = {});
