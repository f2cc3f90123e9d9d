/*
 * Pins how numbers are written as text: FormatFloat by a mask and in the locale's separator,
 * ScientificForm in one fixed layout with a point in every locale. Both are checked against
 * literal results, so rounding, sign and trailing zeros all count. Each test sets its locale
 * first, since FormatFloat's output depends on it.
 */
#include "platform/rtl/format.h"
#include "support/locale_guard.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

struct Formatted {
  const char *mask;
  long double value;
  const char *text;
};

// In a mask, 0 is a digit that is always written and # one that is dropped when not needed. Under
// "##0.0#", 9.995 rounds to 10.00, the last zero is dropped and "10.0" remains. Whole digits
// beyond the mask are still written. A value that rounds to zero loses its sign, so -0.004 gives
// "0.0", and under "###" it leaves no text at all.
TEST(FormatFloat, RoundsHalvesAwayFromZeroToTheMask) {
  LocaleGuard locale(LocaleGuard::english());
  const Formatted cases[] = {
      // whole numbers
      {"##0", 0.0L, "0"},
      {"##0", 0.5L, "1"},
      {"##0", 1.5L, "2"},
      {"##0", 2.5L, "3"},
      {"##0", -0.5L, "-1"},
      {"##0", -0.4L, "0"},
      {"##0", -0.0L, "0"},
      {"##0", 16.4999999105930328L, "16"},
      {"##0", 1234567.0L, "1234567"},
      {"##0", 1e20L, "100000000000000000000"},
      {"##0", -1e20L, "-100000000000000000000"},
      // one or two decimals
      {"##0.0#", 0.0L, "0.0"},
      {"##0.0#", 1.0L, "1.0"},
      {"##0.0#", 1.1L, "1.1"},
      {"##0.0#", 12.74L, "12.74"},
      {"##0.0#", 0.125L, "0.13"},
      {"##0.0#", -0.125L, "-0.13"},
      {"##0.0#", 12.345L, "12.35"}, // 12.345 to 18 digits is exactly the half
      {"##0.0#", 9.995L, "10.0"},
      {"##0.0#", 99.999L, "100.0"},
      {"##0.0#", 0.004L, "0.0"},
      {"##0.0#", -0.004L, "0.0"},
      {"##0.0#", 0.005L, "0.01"},
      {"##0.0#", 200.0000045L, "200.0"},
      {"##0.0#", 0.0254777L, "0.03"},
      {"##0.0#", 1e-30L, "0.0"},
      {"##0.0#", 1e20L, "100000000000000000000.0"},
      {"##0.0#", 123456789012345678.9L, "123456789012345679.0"},
      // one to three decimals
      {"##0.0##", 0.0L, "0.0"},
      {"##0.0##", 1.2L, "1.2"},
      {"##0.0##", 1.23456L, "1.235"},
      {"##0.0##", 1.2005L, "1.201"},
      {"##0.0##", 0.0005L, "0.001"},
      {"##0.0##", -0.0004L, "0.0"},
      {"##0.0##", -2.0004L, "-2.0"},
      {"##0.0##", 1.05L, "1.05"},
      {"##0.0##", 0.9996L, "1.0"},
      // coordinates: nothing for zero
      {"###", 0.0L, ""},
      {"###", 0.4L, ""},
      {"###", -0.4L, ""},
      {"###", 0.5L, "1"},
      {"###", -0.5L, "-1"},
      {"###", 123.5L, "124"},
      {"###", 200.0L, "200"},
      {"###", -3.0L, "-3"},
      {"###", 640.0L, "640"},
      {"###", 1e30L, "1000000000000000000000000000000"},
  };
  for (const auto &c : cases) {
    // Masks repeat over many rows, so the trace names the value as well.
    SCOPED_TRACE(std::string(c.mask) + " " + std::to_string(static_cast<double>(c.value)));
    EXPECT_EQ(rtl::FormatFloat(QString::fromLatin1(c.mask), c.value).toStdString(), c.text);
  }
}

// French takes the comma as separator, but its grouping of thousands must not appear: 1234567
// stays one run of digits. Rounding is unchanged, with -1234.5678 giving -1234,568.
TEST(FormatFloat, UsesTheLocaleSeparatorWithoutThousands) {
  LocaleGuard locale(LocaleGuard::french());
  EXPECT_EQ(rtl::FormatFloat(QStringLiteral("##0.0#"), 12.74L), QStringLiteral("12,74"));
  EXPECT_EQ(rtl::FormatFloat(QStringLiteral("##0.0##"), -1234.5678L), QStringLiteral("-1234,568"));
  EXPECT_EQ(rtl::FormatFloat(QStringLiteral("##0"), 1234567.0L), QStringLiteral("1234567"));
  EXPECT_EQ(rtl::FormatFloat(QStringLiteral("###"), 1234.0L), QStringLiteral("1234"));
}

TEST(FormatFloat, WritesHugeValuesDigitByDigit) {
  LocaleGuard locale(LocaleGuard::english());
  const QString text = rtl::FormatFloat(QStringLiteral("##0.0#"), 1e300L);
  // 1e300 has 301 digits before the separator; the other two characters are ".0".
  ASSERT_EQ(text.size(), 301 + 2);
  EXPECT_TRUE(text.startsWith(QStringLiteral("100000000000000000"))); // 18 digits, then zeros
  EXPECT_TRUE(text.endsWith(QStringLiteral("0000.0")));
  // Infinity and NaN have no digits to lay out, so the mask plays no part and fixed words are
  // given.
  EXPECT_EQ(rtl::FormatFloat(QStringLiteral("##0"), INFINITY), QStringLiteral("INF"));
  EXPECT_EQ(rtl::FormatFloat(QStringLiteral("##0"), -INFINITY), QStringLiteral("-INF"));
  EXPECT_EQ(rtl::FormatFloat(QStringLiteral("##0"), NAN), QStringLiteral("NAN"));
}

struct Scientific {
  long double value;
  const char *text;
};

TEST(ScientificForm, WritesFifteenDigitsAndAFourDigitExponent) {
  LocaleGuard locale(LocaleGuard::french()); // "." in every locale
  // The f literals are floats widened to long double, so their rounding error shows within fifteen
  // digits: 0.001f is written as 1.00000004749745E-0003. Negative zero keeps its sign here, unlike
  // in FormatFloat.
  const Scientific cases[] = {
      {0.0f, " 0.00000000000000E+0000"},
      {-0.0f, "-0.00000000000000E+0000"},
      {78.5f, " 7.85000000000000E+0001"},
      {300.0f, " 3.00000000000000E+0002"},
      {std::sqrt(16714.0f), " 1.29282638549805E+0002"},
      {-0.5f, "-5.00000000000000E-0001"},
      {1.0f, " 1.00000000000000E+0000"},
      {0.001f, " 1.00000004749745E-0003"},
      {0.1f, " 1.00000001490116E-0001"},
      {9.9999999999999995e5L, " 1.00000000000000E+0006"}, // carry out of the first digit
      {9.99999999999994e-1L, " 9.99999999999994E-0001"},
      {1.234567890123455e10L, " 1.23456789012346E+0010"}, // 16th digit 5 rounds up
      {3.4028234663852886e38L, " 3.40282346638529E+0038"},
      {1e-40f, " 9.99994610111476E-0041"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text);
    const QString text = rtl::ScientificForm(c.value);
    // The width is constant: a space or minus, one digit, the point, fourteen digits, E, the
    // exponent's sign and its four digits make 23.
    EXPECT_EQ(text.size(), 23);
    EXPECT_EQ(text.toStdString(), c.text);
  }
}

} // namespace
