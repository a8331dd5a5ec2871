/*
 * Gives the program's fixed identity strings and the texts built from them. The caption joins the
 * company and product names, and the help page URL is built from a help address and the product
 * name.
 */
#include "appinfo.h"

#include <QStringList>

namespace appinfo {

QString companyName()
{
    return QStringLiteral("KELBRIX");
}

QString productName()
{
    return QStringLiteral("Tarvolin");
}

QString windowCaption()
{
    return companyName() + QStringLiteral(" - ") + productName();
}

QString versionText()
{
    // The version macro is split at dots; a missing or non-numeric part becomes 0, so "3.14.2"
    // gives "3.14" and "7" gives "7.0".
    const QStringList parts = QStringLiteral(TARVOLIN_VERSION).split(u'.');
    const int major = parts.value(0).toInt();
    const int minor = parts.value(1).toInt();
    return QStringLiteral("%1.%2").arg(major).arg(minor);
}

QString defaultHelpAddress()
{
    return QStringLiteral("https://www.kelbrix.com/help/");
}

QString helpPageUrl(const QString &helpAddress)
{
    QString url = helpAddress;
    if (!url.endsWith(u'/'))
        url += u'/';
    // Only blanks are replaced; the product name is lower-cased and a closing slash is added.
    return url + productName().toLower().replace(u' ', u'-') + u'/';
}

} // namespace appinfo
