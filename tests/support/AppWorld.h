#pragma once

// A fresh application in its own temporary working directory with its own settings file.

#include "app/Brindlemar.h"
#include "support/LibraryFixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <memory>

struct AppWorld {
    QTemporaryDir dir;
    std::unique_ptr<Brindlemar> app;
    // Full-screen runs use this display backend when set (the platform's otherwise).
    std::unique_ptr<DisplayBackend> display;

    QString path(const QString& name) const { return dir.filePath(name); }
    QString settingsPath() const { return dir.filePath(QStringLiteral("config/brindlemar.ini")); }

    void writeSettings(const QByteArray& bytes) {
        QDir().mkpath(dir.filePath(QStringLiteral("config")));
        fixture::Library::writeFile(settingsPath(), bytes);
    }
    QByteArray settingsBytes() const {
        QFile f(settingsPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    Brindlemar& start() {
        QDir().mkpath(dir.filePath(QStringLiteral("config")));
        app = std::make_unique<Brindlemar>(dir.path(), settingsPath(), std::move(display));
        app->start();
        return *app;
    }
};
