#include "tarvolinerror.h"

#include <cstring>

QString systemErrorMessage(int errnum)
{
    char buf[256];
    // GNU strerror_r may return a static string instead of filling buf.
    const char *text = strerror_r(errnum, buf, sizeof buf);
    return QString::fromLocal8Bit(text);
}
