/*
 * Checks which display settings program is started when several are installed, and what happens
 * when none can be. Each case puts stub programs in a FakeDesktop's bin folder, calls
 * startDisplaySettings and compares the command the launcher recorded.
 */
#include "platform_desktop/fake_desktop.h"

#include <gtest/gtest.h>

namespace {

struct SettingsCase {
  std::vector<const char *> installed;
  QString expectedProgram; // empty: nothing started
  QStringList expectedArguments;
};

// In each list the expected program comes last, so taking the first one created would fail.
// Overlapping cases chain the order: kcmshell6 goes before kcmshell5, that before systemsettings,
// that before xfce4-display-settings, and arandr comes last.
TEST(DisplaySettings, StartsTheFirstInstalledInTheDesktopsOrder) {
  const std::vector<SettingsCase> cases = {
      {{}, {}, {}},
      {{"arandr"}, "arandr", {}},
      {{"arandr", "cinnamon-settings"}, "cinnamon-settings", {"display"}},
      {{"arandr", "mate-display-properties", "lxqt-config-monitor"}, "lxqt-config-monitor", {}},
      {{"arandr", "xfce4-display-settings"}, "xfce4-display-settings", {}},
      {{"xfce4-display-settings", "systemsettings"}, "systemsettings", {"kcm_kscreen"}},
      {{"systemsettings", "kcmshell5"}, "kcmshell5", {"kcm_kscreen"}},
      {{"kcmshell5", "kcmshell6"}, "kcmshell6", {"kcm_kscreen"}},
      {{"arandr", "kcmshell6", "gnome-control-center"}, "gnome-control-center", {"display"}},
  };
  for (const SettingsCase &c : cases) {
    FakeDesktop fake;
    for (const char *name : c.installed)
      fake.addProgram(QString::fromLatin1(name));
    const bool started = fake.desktop().startDisplaySettings();
    SCOPED_TRACE(c.expectedProgram.toStdString());
    if (c.expectedProgram.isEmpty()) {
      EXPECT_FALSE(started);
      EXPECT_TRUE(fake.launcher->started.empty());
      continue;
    }
    EXPECT_TRUE(started);
    ASSERT_EQ(fake.launcher->started.size(), 1u);
    EXPECT_EQ(fake.launcher->started[0].program, QDir(fake.bin()).filePath(c.expectedProgram));
    EXPECT_EQ(fake.launcher->started[0].arguments, c.expectedArguments);
  }
}

// The case above shows gnome-control-center preferred to arandr, so only its missing execute
// permission can explain arandr being tried. The launcher records the attempt even though it
// reports failure.
TEST(DisplaySettings, SkipsFilesThatAreNotExecutableAndReportsAFailedStart) {
  FakeDesktop fake;
  fake.addProgram(QStringLiteral("gnome-control-center"), "exit 0\n", false);
  fake.addProgram(QStringLiteral("arandr"));
  fake.launcher->startSucceeds = false;
  EXPECT_FALSE(fake.desktop().startDisplaySettings());
  ASSERT_EQ(fake.launcher->started.size(), 1u);
  EXPECT_TRUE(fake.launcher->started[0].program.endsWith(u"/arandr"));
}

} // namespace
