#pragma once

#include "decoder.h"

#include <QString>

// The built-in DOCX decoder: the text of the main document body, read with
// libzip and QXmlStreamReader. Paragraphs and line breaks are separated by
// CR LF (none after the last one), tabs are kept, list paragraphs begin with
// their marker and a space ("1. ", "a) ", a bullet, "* " for a picture bullet),
// tables give their cells in reading order separated by CR LF (a merged cell
// keeps its separators), fields give their displayed result, note marks and
// pictures give nothing. Headers, footers, notes, comments and text boxes are
// not part of the text. Bullets and symbols in the Symbol and Wingdings fonts
// give the characters they show; entity references give nothing.
//
// A path where no file exists, or a file that is not a ZIP package at all,
// gives the empty string. A package without a main document, a damaged one,
// or one that unpacks to more than the limits allow throws TarvolinError.
QString ConvertDocXToString(const QString &path, const DecodeContext &context = {});
