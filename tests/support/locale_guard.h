#pragma once
// Sets the default QLocale for a test and puts the previous one back.
#include <QLocale>

class LocaleGuard {
public:
  explicit LocaleGuard(const QLocale &locale) { QLocale::setDefault(locale); }
  LocaleGuard(const LocaleGuard &) = delete;
  LocaleGuard &operator=(const LocaleGuard &) = delete;
  ~LocaleGuard() { QLocale::setDefault(saved_); }

  static QLocale english() { return QLocale(QLocale::English, QLocale::UnitedStates); }
  static QLocale french() { return QLocale(QLocale::French, QLocale::France); }

private:
  QLocale saved_;
};
