/*
 * Clicks and keys are sent to a LinkLabel while a catcher registered as the https handler records
 * the addresses, so no browser starts. Each test then compares the recorded addresses, and where
 * it matters the text colour, with what the input should have caused.
 */
#include "widgets/LinkLabel.h"

#include "WidgetTesting.h"

#include <QDesktopServices>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using widgettest::countColour;
using widgettest::shot;

// Stands in for the desktop's browser.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public Q_SLOTS:
    void open(const QUrl& url) { urls << url; }
};

namespace {

const QColor silver(192, 192, 192), purple(128, 0, 128);

class LinkLabelTest : public ::testing::Test {
protected:
    LinkLabelTest() {
        // The handler is called by its name, so "open" must stay a slot of a class with Q_OBJECT.
        QDesktopServices::setUrlHandler("https", &catcher, "open");
        window.resize(200, 60);
        link = new LinkLabel("www.brindlemar.example", QUrl("https://www.brindlemar.example/"),
                             &window);
        link->setGeometry(16, 20, 150, 16);
        link->setFont(widgettest::crispFont(11));
        link->setColour(silver);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    // The destructor's body runs before the members are destroyed, so the handler is unregistered
    // while the catcher still exists.
    ~LinkLabelTest() override { QDesktopServices::unsetUrlHandler("https"); }

    UrlCatcher catcher;
    QWidget window;
    LinkLabel* link;
};

TEST_F(LinkLabelTest, AClickOpensTheAddressAndTurnsTheTextPurple) {
    EXPECT_GT(countColour(shot(*link), silver), 20);
    EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);

    QTest::mouseClick(link, Qt::RightButton, {}, QPoint(5, 8));
    EXPECT_TRUE(catcher.urls.isEmpty());

    QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(5, 8));
    ASSERT_EQ(catcher.urls.size(), 1);
    EXPECT_EQ(catcher.urls[0], QUrl("https://www.brindlemar.example/"));
    const QImage after = shot(*link);
    EXPECT_EQ(countColour(after, silver), 0);
    EXPECT_GT(countColour(after, purple), 20);
}

TEST_F(LinkLabelTest, APressDraggedOffTheLinkOpensNothing) {
    QTest::mousePress(link, Qt::LeftButton, {}, QPoint(5, 8));
    // y = 40 is below the 16-pixel-high link, so the release falls outside it, and the colour must
    // stay that of an unvisited link.
    QTest::mouseRelease(link, Qt::LeftButton, {}, QPoint(5, 40));
    EXPECT_TRUE(catcher.urls.isEmpty());
    EXPECT_EQ(link->colour(), silver);
}

TEST_F(LinkLabelTest, EnterOrSpaceOpensItOnceReachedByTab) {
    const Qt::Key keys[] = {Qt::Key_Return, Qt::Key_Space};
    for (Qt::Key key : keys) {
        QTest::keyClick(link, key);
    }
    EXPECT_EQ(catcher.urls.size(), 2);
    // TabFocus alone means that a mouse click does not give the link the focus.
    EXPECT_EQ(link->focusPolicy(), Qt::TabFocus);
}

} // namespace

#include "LinkLabelTest.moc"
