/*
 * Converts text to numbers by scanning it strictly and raising an exception for any leftover
 * character. StrToFloat rebuilds the number in plain C notation while scanning, then leaves the
 * conversion to strtold_l; StrToInt accumulates the digits itself.
 */
#include "platform/rtl/convert.h"

#include "platform/rtl/errors.h"

#include <QLocale>
#include <cerrno>
#include <climits>
#include <cmath>
#include <locale.h>
#include <stdlib.h>
#include <string>

namespace rtl {
namespace {

// Created once and kept for the life of the process; it makes "." the decimal point whatever
// locale is set.
locale_t cLocale() {
  static const locale_t loc = newlocale(LC_ALL_MASK, "C", locale_t{});
  return loc;
}

[[noreturn]] void notAFloat(const QString &text) {
  throw EConvertError("'" + text.toStdString() + "' is not a valid floating point value");
}

// Accepts ASCII digits only, so narrowing them to char loses nothing.
bool isDigit(QChar c) {
  return c >= u'0' && c <= u'9';
}

} // namespace

// With "," as separator, " -1,5e3 " becomes "-1.5e3" and gives -1500.
long double StrToFloat(const QString &text, const QString &decimalSeparator) {
  // Checked here against the grammar, then handed to strtold in the C locale.
  std::string plain;
  const qsizetype n = text.size();
  qsizetype i = 0;
  while (i < n && text[i] == u' ')
    ++i;
  if (i < n && (text[i] == u'+' || text[i] == u'-'))
    plain += static_cast<char>(text[i++].unicode());
  int digits = 0;
  for (; i < n && isDigit(text[i]); ++i, ++digits)
    plain += static_cast<char>(text[i].unicode());
  if (!decimalSeparator.isEmpty() && QStringView(text).sliced(i).startsWith(decimalSeparator)) {
    plain += '.';
    i += decimalSeparator.size();
    for (; i < n && isDigit(text[i]); ++i, ++digits)
      plain += static_cast<char>(text[i].unicode());
  }
  // Digits on either side of the separator suffice: "5," and ",5" pass, a lone "," does not.
  if (digits == 0) notAFloat(text);
  if (i < n && (text[i] == u'e' || text[i] == u'E')) {
    plain += 'e';
    ++i;
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
      plain += static_cast<char>(text[i++].unicode());
    int expDigits = 0;
    for (; i < n && isDigit(text[i]); ++i, ++expDigits)
      plain += static_cast<char>(text[i].unicode());
    if (expDigits == 0) notAFloat(text);
  }
  while (i < n && text[i] == u' ')
    ++i;
  if (i != n) notAFloat(text);

  char *end = nullptr;
  const long double value = strtold_l(plain.c_str(), &end, cLocale());
  if (std::isinf(value)) throw EOverflow("Floating point overflow");
  return value;
}

long double StrToFloat(const QString &text) {
  return StrToFloat(text, QLocale().decimalPoint());
}

float ToSingle(long double value) {
  // Values from here up round to infinity: FLT_MAX plus half its last place.
  static const long double limit = std::ldexp(1.0L, 128) - std::ldexp(1.0L, 103);
  // The limit itself is refused too, as a tie there rounds to even, which is infinity.
  if (std::fabs(value) >= limit) throw EOverflow("Floating point overflow");
  return static_cast<float>(value);
}

// Unlike StrToFloat, this refuses trailing blanks.
int StrToInt(const QString &text) {
  const qsizetype n = text.size();
  qsizetype i = 0;
  while (i < n && text[i] == u' ')
    ++i;
  bool negative = false;
  if (i < n && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
  long long value = 0;
  const qsizetype first = i;
  for (; i < n && isDigit(text[i]); ++i) {
    value = value * 10 + (text[i].unicode() - u'0');
    // Stops long before value could overflow. One more than INT_MAX is let through because
    // -2147483648 is valid; the range check below refuses it without the minus. After this break i
    // is still short of n, so the text is rejected.
    if (value > static_cast<long long>(INT_MAX) + 1) break;
  }
  if (i == first || i != n || (negative ? -value < INT_MIN : value > INT_MAX))
    throw EConvertError("'" + text.toStdString() + "' is not a valid integer value");
  return static_cast<int>(negative ? -value : value);
}

} // namespace rtl
