#pragma once
// Number to text: masked formatting and the fixed scientific form.
#include <QString>

namespace rtl {

// Formats value with a mask made of '#', '0' and one '.': the '0's before the '.' give the
// least number of whole digits, the characters after it the most decimals and its '0's the
// least ("##0", "##0.0#", "##0.0##", "###"). The value is first taken to 18 significant
// digits, then rounded to the mask's decimals with halves away from zero. The decimal
// separator is the default QLocale's; no thousands separator; "-" before a negative value
// unless it shows as zero. "INF", "-INF" or "NAN" for those values.
QString FormatFloat(const QString &mask, long double value);

// The fixed scientific form, 23 characters, "." in every locale: a blank or "-" (sign bit),
// 15 significant digits ("d.dddddddddddddd"), "E", the exponent's sign and 4 digits, as in
// " 7.85000000000000E+0001". The 18 significant digits of the value are cut to 15, the last
// raised when the 16th is 5 or more.
QString ScientificForm(long double value);

} // namespace rtl
