/*
 * Turns a long double into text by working on its decimal digits as a string. Both public
 * functions deal with NaN and infinity first, then take 18 digits and a power of ten from
 * significantDigits, cut them to the length wanted and round up with increment. Zero skips that
 * path and keeps its preset digits.
 */
#include "platform/rtl/format.h"

#include <QLocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace rtl {
namespace {

// The 18 significant digits of |value| (correctly rounded) and the power of ten of the first.
struct Digits {
  std::string digits;
  int exponent = 0;
};

Digits significantDigits(long double value) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.17Le", std::fabs(value));
  // buf is "d.ddddddddddddddddde[+-]x..."
  Digits d;
  // fabs keeps a minus out of buf, so the positions are fixed: the decimals fill 2 to 18, the e is
  // at 19 and the signed exponent starts at 20.
  d.digits += buf[0];
  d.digits.append(buf + 2, 17);
  d.exponent = std::atoi(buf + 20);
  return d;
}

// Adds one to the decimal number held in digits; true on a carry out of the first digit.
bool increment(std::string &digits) {
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    if (*it != '9') {
      ++*it;
      return false;
    }
    *it = '0';
  }
  // All digits were 9: "99" is now "00" and becomes "100", one digit longer.
  digits.insert(digits.begin(), '1');
  return true;
}

struct Mask {
  int minWhole = 0;
  int minDecimals = 0;
  int maxDecimals = 0;
};

Mask parseMask(const QString &mask) {
  Mask m;
  const qsizetype dot = mask.indexOf(u'.');
  const QString whole = dot < 0 ? mask : mask.left(dot);
  const qsizetype firstZero = whole.indexOf(u'0');
  if (firstZero >= 0) m.minWhole = static_cast<int>(whole.size() - firstZero);
  if (dot >= 0) {
    const QString fraction = mask.mid(dot + 1);
    for (qsizetype i = 0; i < fraction.size(); ++i) {
      if (fraction[i] == u'0' || fraction[i] == u'#') ++m.maxDecimals;
      // The last '0' sets the least: "0.0#" gives minDecimals 1 and maxDecimals 2.
      if (fraction[i] == u'0') m.minDecimals = m.maxDecimals;
    }
  }
  return m;
}

} // namespace

QString FormatFloat(const QString &mask, long double value) {
  if (std::isnan(value)) return QStringLiteral("NAN");
  if (std::isinf(value)) return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
  const Mask m = parseMask(mask);

  // units: the value as a count of 10^-maxDecimals, in decimal digits.
  std::string units = "0";
  if (value != 0) {
    const Digits d = significantDigits(value);
    // Counts the leading digits down to the last decimal: 12.375 with two decimals has exponent 1,
    // so kept is 4, and "1237" followed by '5' becomes "1238", shown as 12.38.
    const int kept = d.exponent + 1 + m.maxDecimals;
    const int available = static_cast<int>(d.digits.size());
    if (kept >= available) {
      units = d.digits + std::string(static_cast<size_t>(kept - available), '0');
    } else if (kept > 0) {
      units = d.digits.substr(0, static_cast<size_t>(kept));
      if (d.digits[static_cast<size_t>(kept)] >= '5') increment(units);
    } else if (kept == 0 && d.digits[0] >= '5') {
      // At least half of the last decimal: 0.006 with two decimals shows as 0.01.
      units = "1";
    }
  }
  const bool zero = units.find_first_not_of('0') == std::string::npos;

  const size_t decimals = static_cast<size_t>(m.maxDecimals);
  if (units.size() <= decimals) units.insert(0, decimals + 1 - units.size(), '0');
  std::string whole = units.substr(0, units.size() - decimals);
  std::string fraction = units.substr(units.size() - decimals);
  // For a whole part of zeros the search gives npos, capped here to erase them all; only minWhole
  // brings zeros back.
  whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size()));
  if (whole.size() < static_cast<size_t>(m.minWhole))
    whole.insert(0, static_cast<size_t>(m.minWhole) - whole.size(), '0');
  while (fraction.size() > static_cast<size_t>(m.minDecimals) && fraction.back() == '0')
    fraction.pop_back();

  QString text;
  if (value < 0 && !zero) text += u'-';
  text += QString::fromLatin1(whole);
  if (!fraction.empty()) text += QLocale().decimalPoint() + QString::fromLatin1(fraction);
  return text;
}

QString ScientificForm(long double value) {
  const QChar sign = std::signbit(value) ? u'-' : u' ';
  if (std::isnan(value)) return QStringLiteral("Nan").rightJustified(23);
  if (std::isinf(value))
    return (sign == u'-' ? QStringLiteral("-Inf") : QStringLiteral("+Inf")).rightJustified(23);
  std::string digits(15, '0');
  int exponent = 0;
  if (value != 0) {
    const Digits d = significantDigits(value);
    digits = d.digits.substr(0, 15);
    exponent = d.exponent;
    if (d.digits[15] >= '5' && increment(digits)) {
      // A carry made 16 digits, a 1 and zeros: dropping the last zero and raising the exponent
      // keeps both the value and the width.
      digits.pop_back();
      ++exponent;
    }
  }
  char buf[40];
  std::snprintf(buf, sizeof buf, "%c.%sE%c%04d", digits[0], digits.c_str() + 1,
                exponent < 0 ? '-' : '+', std::abs(exponent));
  return sign + QString::fromLatin1(buf);
}

} // namespace rtl
