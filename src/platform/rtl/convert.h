#pragma once
// Text to number in the user's locale, with the run-time's conversion errors.
#include <QString>

namespace rtl {

// A decimal number: blanks (spaces) around it, an optional sign, digits, an optional
// fraction (decimalSeparator and digits), an optional exponent (E or e, optional sign,
// digits); the digits and the fraction are not both absent. Anything else raises
// EConvertError "'<text>' is not a valid floating point value"; a value beyond the
// long double range raises EOverflow "Floating point overflow". Correctly rounded.
long double StrToFloat(const QString &text, const QString &decimalSeparator);

// The same with the decimal separator of the default QLocale.
long double StrToFloat(const QString &text);

// The value rounded to single precision; EOverflow "Floating point overflow" when it does not
// fit (it would round to an infinity).
float ToSingle(long double value);

// A whole number: leading blanks, an optional sign, decimal digits, within 32 bits; anything
// else raises EConvertError "'<text>' is not a valid integer value".
int StrToInt(const QString &text);

} // namespace rtl
