#ifndef CONVERSIONS_H
#define CONVERSIONS_H

#include <QString>

// A 16-bit integer as decimal text: no blank, no leading zero, "-" before a negative.
inline QString integerToText(qint16 value)
{
    return QString::number(value);
}

// The value of a decimal text. Text that is no 16-bit decimal number gives 0.
inline qint16 textToInteger(const QString &text)
{
    bool ok = false;
    const qint16 value = text.toShort(&ok);
    return ok ? value : qint16(0);
}

#endif // CONVERSIONS_H
