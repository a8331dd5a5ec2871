#pragma once

#include <QString>

// The program's identity and the small facts derived from it.
namespace appinfo {

QString companyName(); // "KELBRIX"
QString productName(); // "Tarvolin"
// The window caption: company + " - " + product.
QString windowCaption();
// "major.minor" of the program's version.
QString versionText();

// The maker's help address used when the settings do not name another.
QString defaultHelpAddress();
// The help page of this program: the address (with a "/" ensured at its end),
// the product name in lower case with every blank replaced by "-", and "/".
QString helpPageUrl(const QString &helpAddress);

} // namespace appinfo
