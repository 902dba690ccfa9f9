/*
 * Tells assistive tools what the program's own widgets are, through Qt's accessibility factories.
 * install() registers describe(), which Qt calls with a class name and an object; it answers with
 * a matching interface, or with null so that the search goes on. The interfaces hold unowned
 * pointers to their widgets and read captions, text and selection anew at each question, so
 * nothing has to be refreshed when a widget changes. Shared state lives in two dynamic properties:
 * the heard name on the application object, and the decorative mark on a widget, which containers
 * use to leave children out.
 */
#include "widgets/Accessibility.h"

#include "widgets/Animation.h"
#include "widgets/LinkLabel.h"
#include "widgets/LinkText.h"
#include "widgets/PictureImage.h"
#include "widgets/PicturePanel.h"
#include "widgets/RichView.h"
#include "widgets/ScrollingLines.h"
#include "widgets/ScrollingText.h"
#include "widgets/SegmentedProgress.h"
#include "widgets/ShadowLabel.h"

#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QTextBlock>
#include <QTextDocument>
#include <functional>

namespace {

constexpr const char* DecorativeProperty = "brindlemarDecorative";

// Kept on the application object, whose accessible description asks for it.
constexpr const char* HeardNameProperty = "brindlemarHeardName";

// Empty until install() has stored a name, because a property that was never set reads as an empty
// string.
QString heardApplicationName() {
    return qApp->property(HeardNameProperty).toString();
}

// The application as assistive tools list it among the desktop's programs: by the name a user
// knows it by, not the short name its files and settings go by.
class ApplicationInterface : public QAccessibleApplication {
public:
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name)
            return heardApplicationName();
        return QAccessibleApplication::text(t);
    }
};

// A widget with children, some of which may be drawing only: those are not its children for
// assistive tools.
class ContainerInterface : public QAccessibleWidget {
public:
    // The role comes from the caller, so the same child filtering serves both a panel and a
    // window.
    ContainerInterface(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}

    // Count, lookup and index all go through heard(), so they number the children alike. With a
    // button, a decorative picture and a label, the count is 2, the label has index 1 and the
    // picture gives -1.
    int childCount() const override { return int(heard().size()); }
    QAccessibleInterface* child(int index) const override {
        const QList<QWidget*> children = heard();
        return index >= 0 && index < children.size()
                   ? QAccessible::queryAccessibleInterface(children[index])
                   : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        // The widget check must come before the cast below, since an interface may stand for
        // another kind of object or for none.
        if (!child || !child->object() || !child->object()->isWidgetType())
            return -1;
        return int(heard().indexOf(static_cast<QWidget*>(child->object())));
    }

private:
    // Built afresh on each call, in the order of the widget's child list. Raising, lowering,
    // adding or marking a child can therefore shift the indexes, and an index should not be kept
    // between calls.
    QList<QWidget*> heard() const {
        QList<QWidget*> out;
        for (QObject* o : widget()->children()) {
            auto* w = qobject_cast<QWidget*>(o);
            // A dialog parented to this widget is also in its child list, but it is a window in
            // its own right and not part of this one's content. Hidden widgets are not filtered
            // here.
            if (w && !w->isWindow() && !Accessibility::isDecorative(w))
                out.append(w);
        }
        return out;
    }
};

// A top-level window: a frame, or a dialog when it is one, named by its caption (a window
// without one by the program's name, as the window list shows it).
class WindowInterface : public ContainerInterface {
public:
    // The role depends on the class alone: a QDialog or anything derived from it is a dialog,
    // whether or not it is modal.
    explicit WindowInterface(QWidget* window)
        : ContainerInterface(window, qobject_cast<QDialog*>(window) ? QAccessible::Dialog
                                                                    : QAccessible::Window) {}

    QString text(QAccessible::Text t) const override {
        // An accessible name set on the window wins, then the caption, then the application's
        // name.
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) {
            const QString caption = widget()->windowTitle();
            return caption.isEmpty() ? heardApplicationName() : caption;
        }
        return ContainerInterface::text(t);
    }
};

// A widget that opens something when pressed: its caption is its name, its hint its
// description, and "press" does what a click does.
class LinkInterface : public QAccessibleWidget {
public:
    // Both callbacks capture the widget by plain pointer, so this interface must not be used after
    // the widget is gone.
    LinkInterface(QWidget* widget, std::function<QString()> caption, std::function<void()> press)
        : QAccessibleWidget(widget, QAccessible::Link), m_caption(std::move(caption)),
          m_press(std::move(press)) {}

    QString text(QAccessible::Text t) const override {
        // Only the name is replaced, and only while no accessible name was set; every other kind
        // of text comes from the base class.
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return m_caption();
        return QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override {
        // Press goes first, ahead of whatever the base class offers, such as taking the focus.
        // Each name listed here must also be handled in doAction().
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override {
        if (action == pressAction())
            m_press();
        else
            QAccessibleWidget::doAction(action);
    }

private:
    std::function<QString()> m_caption;
    std::function<void()> m_press;
};

// A widget that draws a text of its own.
class TextInterface : public QAccessibleWidget {
public:
    TextInterface(QWidget* widget, QAccessible::Role role, std::function<QString()> content)
        : QAccessibleWidget(widget, role), m_content(std::move(content)) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return m_content();
        return QAccessibleWidget::text(t);
    }

private:
    std::function<QString()> m_content;
};

// Reports the bar's value as text, while its name and description come from the base class.
class ProgressInterface : public QAccessibleWidget {
public:
    explicit ProgressInterface(SegmentedProgress* bar)
        : QAccessibleWidget(bar, QAccessible::ProgressBar), m_bar(bar) {}

    QString text(QAccessible::Text t) const override {
        // The number is passed on unscaled: a value() of 40 is read as "40 %".
        if (t == QAccessible::Value)
            return QStringLiteral("%1 %").arg(m_bar->value());
        return QAccessibleWidget::text(t);
    }

private:
    SegmentedProgress* m_bar;
};

// Joins the text of each line's runs and drops whatever else a run carries. Runs "Now " and
// "playing" give "Now playing"; a line without text stays as an empty line, and no line break
// follows the last one.
QString plainLines(const ScrollingLines* lines) {
    QStringList plain;
    for (const QString& line : lines->lines()) {
        QString text;
        for (const ScrollingLines::Run& run : ScrollingLines::runs(line))
            text += run.text;
        plain << text;
    }
    return plain.join(u'\n');
}

// The rich-text view: a read-only document whose text a screen reader can read, with the
// view's selection.
class DocumentInterface : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit DocumentInterface(RichView* view)
        : QAccessibleWidget(view, QAccessible::Document), m_view(view) {}

    void* interface_cast(QAccessible::InterfaceType t) override {
        // The cast is needed because of the double inheritance: Qt takes the returned untyped
        // pointer for a QAccessibleTextInterface, which does not start at the same address as this
        // object.
        if (t == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true;
        s.multiLine = true;
        return s;
    }

    // There is at most one selection, with index 0. Another index, or no selection, gives the
    // empty range 0 to 0. The end is the position after the last selected character.
    void selection(int index, int* start, int* end) const override {
        *start = *end = 0;
        const QTextCursor c = m_view->selection();
        if (index == 0 && c.hasSelection()) {
            *start = c.selectionStart();
            *end = c.selectionEnd();
        }
    }
    int selectionCount() const override { return m_view->selectionExists() ? 1 : 0; }
    // Tools can read the selection and the cursor but not move them, so the requests to change
    // them do nothing.
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return m_view->selection().position(); }
    void setCursorPosition(int) override {}
    // The end is exclusive: in "Hello world", 6 to 11 gives "world". Each call converts the whole
    // document to plain text first, so its cost grows with the document and not with the range.
    QString text(int start, int end) const override { return plainText().mid(start, end - start); }
    int characterCount() const override { return int(plainText().size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* start, int* end) const override {
        *start = *end = offset;
        return {};
    }
    using QAccessibleWidget::text;

private:
    // Offsets count as the document's positions do: one per character, one per paragraph end.
    QString plainText() const {
        // Without a document the text is empty and the character count 0.
        const QTextDocument* doc = m_view->document();
        return doc ? doc->toPlainText() : QString();
    }

    RichView* m_view;
};

// Qt asks with the object's own class name first and then with each base class in turn, so a
// subclass of LinkLabel is still found under "LinkLabel". The name comes from the object's
// meta-object, which is what makes the casts below valid. The new interface belongs to Qt.
QAccessibleInterface* describe(const QString& className, QObject* object) {
    // Tested before the widget check, because the application object is not a widget and would be
    // turned away there.
    if (object && object == qApp)
        return new ApplicationInterface;
    if (!object || !object->isWidgetType())
        return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    if (className == u"LinkLabel") {
        auto* link = static_cast<LinkLabel*>(widget);
        return new LinkInterface(
            widget, [link] { return link->text(); }, [link] { link->open(); });
    }
    if (className == u"LinkText") {
        auto* link = static_cast<LinkText*>(widget);
        return new LinkInterface(
            widget, [link] { return link->text(); }, [link] { link->activate(); });
    }
    if (className == u"ShadowLabel") {
        auto* label = static_cast<ShadowLabel*>(widget);
        return new TextInterface(widget, QAccessible::StaticText,
                                 [label] { return label->text(); });
    }
    if (className == u"ScrollingText") {
        auto* line = static_cast<ScrollingText*>(widget);
        return new TextInterface(widget, QAccessible::StaticText, [line] { return line->text(); });
    }
    if (className == u"ScrollingLines") {
        auto* lines = static_cast<ScrollingLines*>(widget);
        return new TextInterface(widget, QAccessible::StaticText,
                                 [lines] { return plainLines(lines); });
    }
    if (className == u"RichView")
        return new DocumentInterface(static_cast<RichView*>(widget));
    // Decorative pictures get an interface too when asked for directly; it is the container that
    // leaves them out.
    if (className == u"PictureImage")
        return new QAccessibleWidget(widget, QAccessible::Graphic);
    if (className == u"Animation")
        return new QAccessibleWidget(widget, QAccessible::Animation);
    if (className == u"PicturePanel")
        return new ContainerInterface(widget, QAccessible::Pane);
    // Reached for windows of our own classes, whose nearer classes have no description.
    if ((className == u"QWidget" || className == u"QDialog") && widget->isWindow())
        return new WindowInterface(widget);
    if (className == u"SegmentedProgress")
        return new ProgressInterface(static_cast<SegmentedProgress*>(widget));
    // Null hands the question on to the other factories and then to the next base class, which is
    // how standard widgets reach Qt's own descriptions.
    return nullptr;
}

} // namespace

namespace Accessibility {

// A container then skips the widget, and with it everything inside, since its children are reached
// only through it.
void markDecorative(QWidget* widget) {
    widget->setProperty(DecorativeProperty, true);
}

// A picture or animation without a name is decoration: a named one says something.
bool isDecorative(const QWidget* widget) {
    // The mark outweighs a name: a marked picture stays out even when it has an accessible name.
    if (widget->property(DecorativeProperty).toBool())
        return true;
    return (qobject_cast<const PictureImage*>(widget) || qobject_cast<const Animation*>(widget)) &&
           widget->accessibleName().isEmpty();
}

void install(const QString& applicationName) {
    // The application object must exist by now. Storing the name on every call lets a later call
    // rename the program, as the interfaces read it each time.
    qApp->setProperty(HeardNameProperty, applicationName);
    // A static's initialiser runs on the first call only, so the factory is registered once.
    static const bool installed = [] {
        QAccessible::installFactory(&describe);
        return true;
    }();
    (void)installed;
}

} // namespace Accessibility
