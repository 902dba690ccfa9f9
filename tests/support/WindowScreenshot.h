#pragma once

// Screenshots of windows under test, for looking at them by eye: written only when
// BRINDLEMAR_SCREENSHOTS names a directory, so ordinary runs leave no files behind.

#include <QDir>
#include <QString>
#include <QWidget>

// Writes <dir>/<name>.png of the widget as it paints now; true when a file was written.
inline bool saveScreenshot(QWidget* widget, const QString& name) {
    const QString dir = qEnvironmentVariable("BRINDLEMAR_SCREENSHOTS");
    if (dir.isEmpty() || widget == nullptr)
        return false;
    if (!QDir().mkpath(dir))
        return false;
    return widget->grab().save(QDir(dir).filePath(name + QStringLiteral(".png")), "PNG");
}
