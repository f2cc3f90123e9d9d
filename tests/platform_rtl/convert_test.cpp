/*
 * Pins the conversions from text to numbers and from extended to single precision, by exact value
 * and exact message. A LocaleGuard set at the start of each StrToFloat test fixes the decimal
 * separator, so results do not depend on the machine's settings. Bad text must raise EConvertError
 * quoting that text, while a floating point number out of range must raise EOverflow. An integer
 * out of range counts as bad text.
 */
#include "platform/rtl/convert.h"
#include "platform/rtl/errors.h"
#include "support/error_text.h"
#include "support/locale_guard.h"

#include <cfloat>
#include <cmath>
#include <gtest/gtest.h>

namespace {

std::string convertMessage(const QString &text) {
  return errorText([&] { rtl::StrToFloat(text); });
}

struct Accepted {
  const char *text;
  long double value;
};

// Spaces around the number are allowed, and digits may be missing on one side of the point. A
// value too small for the type, such as 1e-5000, becomes 0 without an error.
TEST(StrToFloat, AcceptsTheGrammarWithAPoint) {
  LocaleGuard locale(LocaleGuard::english());
  const Accepted cases[] = {
      {"1", 1.0L},   {"  1.5  ", 1.5L}, {"-2", -2.0L},     {"+3.25", 3.25L},   {".5", 0.5L},
      {"7.", 7.0L},  {"1e3", 1000.0L},  {"1E+3", 1000.0L}, {"2.5e-2", 0.025L}, {" -0.0 ", -0.0L},
      {"007", 7.0L}, {"40", 40.0L},     {"1e-5000", 0.0L}, {"-.25E1", -2.5L},  {"33.5", 33.5L},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(rtl::StrToFloat(QString::fromLatin1(c.text)), c.value);
  }
  // -0.0 equals 0.0, so the comparison above cannot see a lost sign; signbit can.
  EXPECT_TRUE(std::signbit(rtl::StrToFloat(QStringLiteral("-0"))));
}

TEST(StrToFloat, RefusesAnythingElseWithTheTextInTheMessage) {
  LocaleGuard locale(LocaleGuard::english());
  // Only spaces are skipped, and only at the ends: a tab, or a space inside as in "1 e3", is
  // refused. A sign or exponent without digits is refused too, as are thousands separators,
  // hexadecimal, "inf" and "nan".
  const char *refused[] = {"",    " ",     ".",     "+",     "-",   "e5",   "1e",    "1e+",
                           "1,5", "1 000", "1,000", "1.5.2", "abc", "1.5x", "0x10",  "inf",
                           "nan", "--1",   "1 e3",  "\t1",   "1\t", "+-1",  "1e3.5", ". 5"};
  for (const char *text : refused) {
    SCOPED_TRACE(text);
    const QString t = QString::fromLatin1(text);
    EXPECT_EQ(convertMessage(t), "'" + std::string(text) + "' is not a valid floating point value");
  }
  // Digits of other scripts are not decimal digits here.
  EXPECT_EQ(convertMessage(QStringLiteral("١")), "'١' is not a valid floating point value");
}

TEST(StrToFloat, FollowsTheFrenchDecimalSeparator) {
  LocaleGuard locale(LocaleGuard::french());
  EXPECT_EQ(rtl::StrToFloat(QStringLiteral("33,5")), 33.5L);
  EXPECT_EQ(rtl::StrToFloat(QStringLiteral(" -1,25e2 ")), -125.0L);
  // With the comma in force the point is no longer accepted, nor are the plain, narrow or no-break
  // spaces that French text puts between thousands.
  for (const QString &text :
       {QStringLiteral("33.5"), QStringLiteral("1 000"), QStringLiteral("1\u202f000"),
        QStringLiteral("1\u00a0000"), QStringLiteral(",")}) {
    SCOPED_TRACE(text.toStdString());
    EXPECT_EQ(convertMessage(text),
              "'" + text.toStdString() + "' is not a valid floating point value");
  }
}

TEST(StrToFloat, TakesAnExplicitSeparatorWhateverTheLocale) {
  LocaleGuard locale(LocaleGuard::french());
  // This text has the layout ScientificForm writes, with its leading space and four digit
  // exponent, so such text reads back under a locale that uses a comma.
  EXPECT_EQ(rtl::StrToFloat(QStringLiteral(" 7.85000000000000E+0001"), QStringLiteral(".")), 78.5L);
  EXPECT_THROW(rtl::StrToFloat(QStringLiteral("7,85"), QStringLiteral(".")), rtl::EConvertError);
}

// The L literals are rounded by the compiler to long double. Exact equality would fail if the text
// went through double on the way, as 0.1 and 0.1L differ where long double is wider.
TEST(StrToFloat, IsCorrectlyRoundedInExtendedPrecision) {
  LocaleGuard locale(LocaleGuard::english());
  EXPECT_EQ(rtl::StrToFloat(QStringLiteral("0.1")), 0.1L);
  EXPECT_EQ(rtl::StrToFloat(QStringLiteral("0.001")), 0.001L);
  EXPECT_EQ(rtl::StrToFloat(QStringLiteral("3.14159265358979323846264338327950288")),
            3.14159265358979323846264338327950288L);
  EXPECT_EQ(rtl::StrToFloat(QStringLiteral("1.29282638549804688e2")), 1.29282638549804688e2L);
  EXPECT_EQ(rtl::StrToFloat(QStringLiteral("1e4000")), 1e4000L);
}

TEST(StrToFloat, RaisesOverflowBeyondExtendedRange) {
  LocaleGuard locale(LocaleGuard::english());
  // The last exponent has twenty digits and does not fit a 64 bit integer, so it must be caught as
  // overflow and not wrap into a small exponent.
  for (const char *text : {"1e5000", "-1e5000", "1e99999999999999999999"}) {
    SCOPED_TRACE(text);
    try {
      rtl::StrToFloat(QString::fromLatin1(text));
      ADD_FAILURE() << "no error";
    } catch (const rtl::EOverflow &e) {
      EXPECT_EQ(e.message(), "Floating point overflow");
    }
  }
}

TEST(ToSingle, RoundsOrRaisesOverflow) {
  // The last place of FLT_MAX is worth 2^104, so half of it is 2^103. FLT_MAX plus that half is
  // the midpoint between FLT_MAX and 2^128, where rounding to float starts to overflow.
  const long double halfLastPlace = std::ldexp(1.0L, 103);
  EXPECT_EQ(rtl::ToSingle(78.5L), 78.5f);
  EXPECT_EQ(rtl::ToSingle(0.1L), 0.1f);
  EXPECT_EQ(rtl::ToSingle(FLT_MAX), FLT_MAX);
  EXPECT_EQ(rtl::ToSingle(-(FLT_MAX + halfLastPlace / 2)), -FLT_MAX);
  // Just below the midpoint still rounds down to FLT_MAX. With a 64 bit mantissa, 2^64 is the
  // spacing of values of this size, so this is the nearest one below.
  EXPECT_EQ(rtl::ToSingle(FLT_MAX + halfLastPlace - std::ldexp(1.0L, 64)), FLT_MAX);
  EXPECT_EQ(rtl::ToSingle(1e-50L), 0.0f);
  // The exact midpoint already overflows, in both signs, as does infinity.
  for (long double v : {FLT_MAX + halfLastPlace, -(FLT_MAX + halfLastPlace), 3.5e38L, 1e300L,
                        static_cast<long double>(INFINITY)}) {
    SCOPED_TRACE(static_cast<double>(v));
    try {
      rtl::ToSingle(v);
      ADD_FAILURE() << "no error";
    } catch (const rtl::EOverflow &e) {
      EXPECT_EQ(e.message(), "Floating point overflow");
    }
  }
}

TEST(StrToInt, ReadsWholeNumbersOrRaises) {
  // The smallest int is written as a subtraction because 2147483648 does not fit an int literal.
  // Leading spaces are accepted here, but "12 " below is refused, unlike in StrToFloat.
  const std::pair<const char *, int> accepted[] = {{"0", 0},
                                                   {"100", 100},
                                                   {"  -5", -5},
                                                   {"+7", 7},
                                                   {"2147483647", 2147483647},
                                                   {"-2147483648", -2147483647 - 1}};
  for (const auto &[text, value] : accepted) {
    SCOPED_TRACE(text);
    EXPECT_EQ(rtl::StrToInt(QString::fromLatin1(text)), value);
  }
  for (const char *text :
       {"", " ", "-", "1.0", "12 ", "2147483648", "-2147483649", "x1", "99999999999999999999"}) {
    SCOPED_TRACE(text);
    try {
      rtl::StrToInt(QString::fromLatin1(text));
      ADD_FAILURE() << "no error";
    } catch (const rtl::EConvertError &e) {
      EXPECT_EQ(e.message(), "'" + std::string(text) + "' is not a valid integer value");
    }
  }
}

} // namespace
