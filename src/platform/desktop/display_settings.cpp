// The desktop's display settings: the first of the usual programs that is installed.
#include "platform/desktop/desktop.h"

#include <array>

namespace desktop {

namespace {

struct SettingsProgram {
  const char *program;
  const char *argument; // nullptr: none
};

// The order is the preference. The size must cover the rows; spare entries would have null names,
// which findProgram turns away.
constexpr std::array<SettingsProgram, 9> settingsPrograms{{
    {"gnome-control-center", "display"},
    {"kcmshell6", "kcm_kscreen"},
    {"kcmshell5", "kcm_kscreen"},
    {"systemsettings", "kcm_kscreen"},
    {"xfce4-display-settings", nullptr},
    {"lxqt-config-monitor", nullptr},
    {"mate-display-properties", nullptr},
    {"cinnamon-settings", "display"},
    {"arandr", nullptr},
}};

} // namespace

bool Desktop::startDisplaySettings() const {
  for (const SettingsProgram &candidate : settingsPrograms) {
    const QString path = findProgram(QString::fromLatin1(candidate.program));
    if (path.isEmpty()) continue;
    QStringList arguments;
    // A null argument adds no word, where an empty one would reach the program as an argument.
    if (candidate.argument) arguments << QString::fromLatin1(candidate.argument);
    // The first program found settles the result: if it does not start, later ones are not tried.
    return launcher_->startDetached(path, arguments);
  }
  return false;
}

} // namespace desktop
