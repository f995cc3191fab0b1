#pragma once
// Points the help at another base through Quorvane.ini in the configuration folder, as a user
// would, for as long as the object lives.
#include "platform/os/settings_store.h"

#include <QDir>
#include <QFile>
#include <QSettings>

class HelpBaseSetting {
public:
    explicit HelpBaseSetting(const QString& base)
    {
        QDir().mkpath(os::configFolder());
        QSettings ini(path(), QSettings::IniFormat);
        ini.setValue(QStringLiteral("help/base"), base);
    }
    ~HelpBaseSetting() { QFile::remove(path()); }
    HelpBaseSetting(const HelpBaseSetting&) = delete;
    HelpBaseSetting& operator=(const HelpBaseSetting&) = delete;

private:
    static QString path() { return QDir(os::configFolder()).filePath(QStringLiteral("Quorvane.ini")); }
};
