#include "app/Brindlemar.h"

#include "app/DialogStacking.h"
#include "app/Unit18.h"
#include "app/Unit23.h"
#include "app/Unit4.h"
#include "app/Unit7.h"
#include "appearance/BuiltInPictures.h"
#include "appearance/QtDisplayBackend.h"
#include "appearance/SkinFile.h"
#include "appearance/Unit5.h"
#include "extras/Unit10.h"
#include "extras/Unit14.h"
#include "extras/Unit15.h"
#include "extras/Unit20.h"
#include "itemlist/Unit13.h"
#include "itemlist/Unit19.h"
#include "itemlist/Unit21.h"
#include "itemlist/Unit24.h"
#include "itemlist/mordle1.h"
#include "library/Cp1250.h"
#include "library/Unit3.h"
#include "runtime/Trace.h"
#include "textsearch/SearchCache.h"
#include "update/Unit12.h"
#include "update/Unit22.h"
#include "update/Unit8.h"
#include "update/Unit9.h"
#include "viewer/Unit16.h"
#include "viewer/mordle2.h"
#include "widgets/Accessibility.h"
#include "widgets/DarkScrollBarStyle.h"
#include "widgets/PaintWatch.h"
#include "widgets/PicturePanel.h"
#include "widgets/WindowSurface.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QListWidget>
#include <QMessageBox>
#include <QPrinter>
#include <QTimer>
#include <QToolTip>
#include <algorithm>

const QString Brindlemar::applicationTitle = QStringLiteral("Vantrel's Brindlemar");

namespace {

// Kept items another copy of the program was writing are tried again this often, and at the
// end of the run waited for this long.
constexpr int kKeptRetryMs = 500;
constexpr auto kKeptLastWait = std::chrono::seconds(1);

} // namespace

Brindlemar::Brindlemar(QString workingDir, QString settingsPath,
                       std::unique_ptr<DisplayBackend> display)
    : m_workingDir(std::move(workingDir)), m_settingsPath(std::move(settingsPath)),
      m_display(display ? std::move(display) : std::make_unique<QtDisplayBackend>()),
      m_pictures(37), m_pictures2(3), m_catalogue(m_workingDir),
      m_search(SearchCache::defaultFolder()), m_kept(KeptItems::defaultFolder()) {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    Trace::mark("app: start");
    m_pictures.replaceAllFromFiles(BuiltInPictures::sharedList1Files());
    m_pictures2.replaceAllFromFiles(BuiltInPictures::sharedList2Files());
    Trace::mark("app: pictures");
    QPalette tips = QToolTip::palette();
    tips.setColor(QPalette::ToolTipBase, QColor(0xC0, 0xC0, 0xC0));
    tips.setColor(QPalette::ToolTipText, Qt::black);
    QToolTip::setPalette(tips);
    qApp->installEventFilter(this);
    // Light system scroll bars would glare on the program's black lists and texts.
    QApplication::setStyle(new DarkScrollBarStyle);
    Accessibility::install(applicationTitle);
    m_stacking = std::make_unique<DialogStacking>(
        [this](const QWidget* window) { return shownOver(window); },
        [this] { return m_settings.fullScreen == 1; });
    createWindows();
    catalogueChanged();
    // A build under way stops as the run ends, not once the windows are gone.
    connect(this, &Brindlemar::finished, this, [this] { m_search.stop(); });
    m_keptRetry.setInterval(kKeptRetryMs);
    connect(&m_keptRetry, &QTimer::timeout, this, [this] {
        if (m_kept.saveUnsaved() || !m_kept.waitsForOtherCopy())
            m_keptRetry.stop();
    });
    // The last changes of the run are not lost to another copy writing at that moment: it is
    // waited for a little, once the windows are closed.
    connect(this, &Brindlemar::finished, this, [this] {
        if (m_kept.hasUnsaved() && m_kept.waitsForOtherCopy())
            m_kept.saveUnsaved(kKeptLastWait);
    });
    QGuiApplication::restoreOverrideCursor();
}

Brindlemar::~Brindlemar() {
    qApp->removeEventFilter(this);
    m_stacking.reset();
    // Windows go in reverse order of creation, so no window outlives one it refers to.
    m_form22.reset();
    m_form24.reset();
    m_form5.reset();
    m_form21.reset();
    m_form20.reset();
    m_form19.reset();
    m_form18.reset();
    m_form16.reset();
    m_form15.reset();
    m_form14.reset();
    m_form11.reset();
    m_form12.reset();
    m_form10.reset();
    m_form9.reset();
    m_form8.reset();
    m_form6.reset();
    m_form2.reset();
    m_form3.reset();
    m_form1.reset();
    m_form23.reset();
    m_form4.reset();
}

void Brindlemar::createWindows() {
    // Later windows read state that earlier ones set up (settings are read while the main
    // menu is created), so this order is part of the program.
    m_form4 = std::make_unique<TForm4>(*this);
    Trace::mark("created", "TForm4");
    m_form23 = std::make_unique<TForm23>(*this);
    Trace::mark("created", "TForm23");
    m_form1 = std::make_unique<TForm1>(*this);
    Trace::mark("created", "TForm1");
    m_form3 = std::make_unique<TForm3>(*this);
    Trace::mark("created", "TForm3");
    m_form2 = std::make_unique<TForm2>(*this);
    Trace::mark("created", "TForm2");
    m_form6 = std::make_unique<TForm6>(*this);
    Trace::mark("created", "TForm6");
    m_form8 = std::make_unique<TForm8>(*this);
    Trace::mark("created", "TForm8");
    m_form9 = std::make_unique<TForm9>(*this);
    Trace::mark("created", "TForm9");
    m_form10 = std::make_unique<TForm10>(*this);
    Trace::mark("created", "TForm10");
    m_form12 = std::make_unique<TForm12>(*this);
    Trace::mark("created", "TForm12");
    m_form11 = std::make_unique<TForm11>(*this);
    Trace::mark("created", "TForm11");
    m_form14 = std::make_unique<TForm14>(*this);
    Trace::mark("created", "TForm14");
    m_form15 = std::make_unique<TForm15>(*this);
    Trace::mark("created", "TForm15");
    m_form16 = std::make_unique<TForm16>(*this);
    Trace::mark("created", "TForm16");
    m_form18 = std::make_unique<TForm18>(*this);
    Trace::mark("created", "TForm18");
    m_form19 = std::make_unique<TForm19>(*this);
    Trace::mark("created", "TForm19");
    m_form20 = std::make_unique<TForm20>(*this);
    Trace::mark("created", "TForm20");
    m_form21 = std::make_unique<TForm21>(*this);
    Trace::mark("created", "TForm21");
    m_form5 = std::make_unique<TForm5>(*this);
    Trace::mark("created", "TForm5");
    // The text search window is ours, beyond the twenty; the update chooser stays last, since
    // making it applies the saved skin, which must find every window there.
    m_form24 = std::make_unique<TForm24>(*this);
    Trace::mark("created", "TForm24");
    m_form22 = std::make_unique<TForm22>(*this);
    Trace::mark("created", "TForm22");
}

void Brindlemar::start() {
    Trace::mark("app: show");
    m_form4->show();
    // While the main menu waits for the user's first choice, the windows that choice opens
    // (the loading window, the item list, then the viewer) are styled, measured and painted
    // once off the screen, so that their pictures, fonts and glyphs are ready when they open,
    // and get their native windows and drawing surfaces; the block the libraries are read
    // through is made then too.
    PaintWatch::afterNextPaint(m_form4->categoryList()->viewport(), [this] {
        QTimer::singleShot(0, this, [this] {
            QWidget* const next[] = {m_form3.get(), m_form1.get(), m_form2.get()};
            for (QWidget* w : next) {
                if (!w->isVisible()) {
                    (void)w->grab();
                    WindowSurface::prepare(w);
                }
            }
            m_library.prepareReading();
            // The libraries are checked against their kept indexes, and those out of date
            // indexed again, now that the first screen is there.
            m_search.start();
            Trace::mark("app: next windows ready");
        });
    });
}

void Brindlemar::catalogueChanged() {
    std::vector<CatalogueSearch::Library> libraries;
    m_searchSlots.clear();
    for (int i = 0; i < m_catalogue.slotCount(); ++i) {
        const CatalogueEntry& slot = m_catalogue.slot(i);
        if (!slot.present())
            continue;
        libraries.push_back({QFileInfo(filePath(slot.fileName)).absoluteFilePath(),
                             Cp1250::toQString(slot.libraryName)});
        m_searchSlots.push_back(i);
    }
    m_search.setLibraries(std::move(libraries));
}

QString Brindlemar::libraryOfChoice() const {
    return QFileInfo(filePath(m_choice.currentLibraryFile)).absoluteFilePath();
}

int Brindlemar::searchLibraryOfChoice() const {
    return m_search.indexOf(libraryOfChoice());
}

bool Brindlemar::toggleFavourite(const std::string& code, const std::string& name) {
    const bool now = m_kept.toggleFavourite({libraryOfChoice(), code, name});
    saveKeptLater();
    Q_EMIT favouritesChanged();
    return now;
}

void Brindlemar::noteOpened(const std::string& code, const std::string& name) {
    m_kept.noteOpened({libraryOfChoice(), code, name});
    saveKeptLater();
}

void Brindlemar::saveKeptLater() {
    if (m_kept.waitsForOtherCopy() && !m_keptRetry.isActive())
        m_keptRetry.start();
}

void Brindlemar::openFound(int searchLibrary, const std::string& code, const SearchQuery& query) {
    if (searchLibrary < 0 || searchLibrary >= int(m_searchSlots.size()))
        return;
    if (searchLibrary != searchLibraryOfChoice() || !m_form1->isVisible()) {
        if (m_form1->isVisible())
            m_form1->leaveItemList();
        m_form4->categoryList()->setCurrentRow(m_searchSlots[std::size_t(searchLibrary)]);
        m_form4->ListBox1DblClick();
        if (!m_form1->isVisible())
            return; // the choice was refused, and the user told why
    }
    // An item's own entry, else the first jump entry to it, as the search shows it.
    const ItemIndex& list = m_library.index;
    int own = -1, jump = -1;
    for (int i = 0; i < list.count() && own < 0; ++i) {
        if (list.code(i) != code)
            continue;
        if (list.flag(i) != '!')
            own = i;
        else if (jump < 0)
            jump = i;
    }
    const int row = own >= 0 ? own : jump;
    if (row < 0)
        return;
    m_form1->selectIndex(row);
    m_form1->ListBox1DblClick();
    // A text that cannot be shown leaves the viewer hidden with the item it had.
    if (m_form2->isVisible())
        m_form2->showTextHits(query);
}

QString Brindlemar::filePath(const std::string& bareName) const {
    return QDir(m_workingDir).filePath(QString::fromStdString(bareName));
}

void Brindlemar::setTitles(const QString& windowTitle, const QString& programVersion) {
    m_windowTitle = windowTitle;
    m_programVersion = programVersion;
}

void Brindlemar::setHourglass(bool busy) {
    if (busy == m_hourglass)
        return;
    m_hourglass = busy;
    if (busy)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QGuiApplication::restoreOverrideCursor();
}

void Brindlemar::setHintsShown(bool shown) {
    m_hintsShown = shown;
}

bool Brindlemar::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ToolTip && !m_hintsShown)
        return true;
    // Every new widget asks to be polished at the next turn of the event loop. Those of windows
    // never shown nor polished yet are polished with their window when it first is, so that
    // start-up does not style and measure windows the user may never open. (A widget added to
    // a window already polished is polished as usual: its window's polish would not reach it.)
    if (event->type() == QEvent::PolishRequest && watched->isWidgetType()) {
        const QWidget* window = static_cast<QWidget*>(watched)->window();
        if (!window->isVisible() && !window->testAttribute(Qt::WA_WState_Polished))
            return true;
    }
    return QObject::eventFilter(watched, event);
}

QWidget* Brindlemar::shownOver(const QWidget* window) const {
    QWidget* const mainWindows[] = {m_form4.get(), m_form1.get(), m_form2.get()};
    if (window == m_display->backdrop() ||
        std::find(std::begin(mainWindows), std::end(mainWindows), window) != std::end(mainWindows))
        return nullptr;
    for (QWidget* w : mainWindows) {
        if (w && w->isVisible())
            return w;
    }
    return nullptr;
}

int Brindlemar::backgroundPicture(int backgroundIndex) {
    return backgroundIndex >= 1 && backgroundIndex <= 5 ? 24 + backgroundIndex : 0;
}

PicturePanel* Brindlemar::backPanelFor(int windowCode) {
    switch (windowCode) {
    case 1:
        return m_form1 ? m_form1->backPanel() : nullptr;
    case 2:
        return m_form2 ? m_form2->backPanel() : nullptr;
    case 4:
        return m_form4 ? m_form4->backPanel() : nullptr;
    case 5:
        return m_form5 ? m_form5->backPanel() : nullptr;
    case 11:
    case 13:
        return m_form11 ? m_form11->backPanel() : nullptr;
    case 16:
        return m_form16 ? m_form16->backPanel() : nullptr;
    case 19:
        return m_form19 ? m_form19->backPanel() : nullptr;
    case 20:
        return m_form20 ? m_form20->backPanel() : nullptr;
    case 21:
        return m_form21 ? m_form21->backPanel() : nullptr;
    case 22:
        return m_form22 ? m_form22->backPanel() : nullptr;
    default:
        return nullptr;
    }
}

void Brindlemar::applyBackground(int windowCode) {
    PicturePanel* panel = backPanelFor(windowCode);
    if (!panel)
        return;
    panel->setPictureIndex(1);
    panel->setPictureIndex(backgroundPicture(m_settings.backgroundIndex));
}

namespace {

// Why a skin cannot be used at all; empty for a file that cannot be opened, which the user is
// not told about.
QString skinRefusal(const SkinFile::Loaded& loaded) {
    using Problem = SkinFile::Loaded::Problem;
    switch (loaded.problem) {
    case Problem::None:
    case Problem::Unopenable:
        return {};
    case Problem::NotRegularFile:
        return QStringLiteral("není to obyčejný soubor.");
    case Problem::TooLarge:
        return QStringLiteral("soubor je větší než 64 MB.");
    case Problem::Unreadable:
        return QStringLiteral("soubor nelze přečíst (%1).")
            .arg(QString::fromStdString(loaded.reason));
    case Problem::SettingsTooLong:
        return QStringLiteral("jeho nastavení (text za obrázky) je delší než 64 kB.");
    }
    return {};
}

} // namespace

void Brindlemar::ApplySkin(const QString& fileName) {
    const SkinFile::Loaded loaded = SkinFile::load(QDir(m_workingDir).filePath(fileName));
    if (loaded.problem != SkinFile::Loaded::Problem::None) {
        if (const QString why = skinRefusal(loaded); !why.isEmpty())
            showMessage(nullptr,
                        QStringLiteral("Skin \"%1\" nelze použít: %2\n"
                                       "Program si ponechává dosavadní vzhled.")
                            .arg(fileName, why),
                        QStringLiteral("Chyba"));
        return;
    }
    const QByteArray& bytes = loaded.bytes;
    const std::string_view view(bytes.constData(), std::size_t(bytes.size()));

    m_skinSettings = SkinSettings::read(SkinFile::settingsText(view));
    for (int k = 0; k < ColourScheme::KeyCount; ++k)
        m_scheme.setValue(ColourScheme::Key(k), m_skinSettings.colours[std::size_t(k)]);
    Q_EMIT schemeChanged();

    auto pictures = SkinFile::readPictures(view);
    if (!pictures) {
        showMessage(nullptr,
                    QStringLiteral("Obrázky ze skinu \"%1\" nelze načíst: obrázková část je "
                                   "poškozená nebo obsahuje, co obrázky skinu obsahovat nesmějí "
                                   "(bajt %2: %3).\nProgram si ponechává dosavadní obrázky.")
                        .arg(fileName)
                        .arg(pictures.error().offset)
                        .arg(QString::fromStdString(pictures.error().message)),
                    QStringLiteral("Chyba"));
        return;
    }
    std::vector<QImage> images(std::size_t(m_pictures.count()));
    for (PictureContainer::Picture& p : pictures.value()) {
        if (p.number < m_pictures.count())
            images[std::size_t(p.number)] = std::move(p.image);
    }
    m_pictures.replaceAll(std::move(images));
}

QPrinter& Brindlemar::printer() {
    if (!m_printer) {
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        m_printer->setDocName(QStringLiteral("Brindlemar"));
        // The page header is laid out in printer pixels; at 300 dpi it fills the top margin as
        // designed, where the 1200 dpi of PDF output would crowd it onto the text.
        m_printer->setResolution(300);
    }
    return *m_printer;
}

void Brindlemar::showMessage(QWidget* parent, const QString& text, const QString& caption) {
    Trace::mark("message", text.simplified().toUtf8().constData());
    QMessageBox box(QMessageBox::NoIcon, caption.isEmpty() ? applicationTitle : caption, text,
                    QMessageBox::Ok, parent);
    box.exec();
}
