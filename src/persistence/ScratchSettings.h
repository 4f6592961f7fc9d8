#pragma once

#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace melvort {

// For every program that is not Melvort itself (tests, benchmarks, the screenshot taker):
// while it lives, QSettings and Qt's standard places point at a folder of its own, so that the
// window's place and the list of recent projects of the user's own Melvort stay untouched.
// Create it right after the application object, before anything reads a setting.
class TScratchSettings {
  public:
    TScratchSettings() {
        QStandardPaths::setTestModeEnabled(true);
        for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat}) {
            QSettings::setPath(format, QSettings::UserScope, folder_.path());
            QSettings::setPath(format, QSettings::SystemScope, folder_.path());
        }
    }
    TScratchSettings(const TScratchSettings&) = delete;
    TScratchSettings& operator=(const TScratchSettings&) = delete;

    QString Folder() const { return folder_.path(); }

  private:
    QTemporaryDir folder_;
};

}  // namespace melvort
