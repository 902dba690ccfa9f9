#pragma once

#include <QGuiApplication>
#include <memory>

// Reading RTF into a document needs a GUI application for its fonts; vexlib makes one only for
// the commands that read RTF. Null when the process has an application already.
std::unique_ptr<QGuiApplication> ensureGuiApplication();
