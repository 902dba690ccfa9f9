/*
 * Checks that saveScreenshot() writes a PNG into the directory named by an environment variable
 * and refuses when the variable is unset. The fixture puts the variable back afterwards, so other
 * tests in the process see it unchanged.
 */
#include "support/WindowScreenshot.h"

#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class ScreenshotEnvironment : public ::testing::Test {
protected:
    void SetUp() override {
        m_saved = qgetenv("BRINDLEMAR_SCREENSHOTS");
        // qgetenv() returns an empty array for an unset variable as well as an empty one, so this
        // flag tells TearDown() which to restore.
        m_wasSet = qEnvironmentVariableIsSet("BRINDLEMAR_SCREENSHOTS");
    }
    void TearDown() override {
        if (m_wasSet)
            qputenv("BRINDLEMAR_SCREENSHOTS", m_saved);
        else
            qunsetenv("BRINDLEMAR_SCREENSHOTS");
    }

private:
    QByteArray m_saved;
    bool m_wasSet = false;
};

TEST_F(ScreenshotEnvironment, WritesTheWidgetIntoTheNamedDirectoryOnly) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QWidget widget;
    widget.resize(30, 20);
    widget.setStyleSheet("background: #336699");
    widget.setAttribute(Qt::WA_StyledBackground);

    qunsetenv("BRINDLEMAR_SCREENSHOTS");
    EXPECT_FALSE(saveScreenshot(&widget, "none"));

    // Neither nested directory exists yet, so the call has to create the whole path.
    const QString nested = dir.filePath("shots/windows");
    qputenv("BRINDLEMAR_SCREENSHOTS", nested.toLocal8Bit());
    EXPECT_TRUE(saveScreenshot(&widget, "sample"));
    const QImage written(nested + "/sample.png");
    ASSERT_FALSE(written.isNull());
    EXPECT_EQ(written.size(), QSize(30, 20));
    EXPECT_EQ(written.pixelColor(5, 5), QColor(0x33, 0x66, 0x99));
    EXPECT_FALSE(QFile::exists(dir.filePath("none.png")));
}

} // namespace
