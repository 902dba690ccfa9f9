#pragma once

// The application: the shared state and the twenty windows, created once in a fixed order and
// kept for the whole run. Built with a working directory (where the libraries are) and a
// settings file path, so every test can make a fresh one.

#include "app/AppSettings.h"
#include "app/Desktop.h"
#include "appearance/ColourScheme.h"
#include "appearance/DisplayBackend.h"
#include "appearance/ImageList.h"
#include "appearance/SkinSettings.h"
#include "keptitems/KeptItems.h"
#include "library/Catalogue.h"
#include "library/LibraryLoader.h"
#include "textsearch/CatalogueSearch.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <memory>
#include <string>

class DialogStacking;
class QPrinter;
class QWidget;
class PicturePanel;
class TForm1;
class TForm2;
class TForm3;
class TForm4;
class TForm5;
class TForm6;
class TForm8;
class TForm9;
class TForm10;
class TForm11;
class TForm12;
class TForm14;
class TForm15;
class TForm16;
class TForm18;
class TForm19;
class TForm20;
class TForm21;
class TForm22;
class TForm23;
class TForm24;

class Brindlemar : public QObject {
    Q_OBJECT
public:
    static const QString applicationTitle; // "Vantrel's Brindlemar"

    // Without a display backend, full-screen runs use the one for this platform.
    Brindlemar(QString workingDir, QString settingsPath,
               std::unique_ptr<DisplayBackend> display = nullptr);
    ~Brindlemar() override;

    // Shows the main window, as the message loop does at the start of a run.
    void start();

    // Shared state.
    const QString& workingDir() const { return m_workingDir; }
    QString filePath(const std::string& bareName) const;
    const QString& settingsPath() const { return m_settingsPath; }
    AppSettings& settings() { return m_settings; }
    ColourScheme& scheme() { return m_scheme; }
    ImageList& pictures() { return m_pictures; }   // the main menu's picture list 1
    ImageList& pictures2() { return m_pictures2; } // and list 2
    LibraryCatalogue& catalogue() { return m_catalogue; }
    LibraryChoice& choice() { return m_choice; }
    LoadedLibrary& library() { return m_library; }
    // Full-text search over every library of the catalogue, through indexes kept on disk and
    // built in the background.
    CatalogueSearch& search() { return m_search; }
    // The catalogue was scanned (at start-up, after an update): the search follows it.
    void catalogueChanged();
    // The search's number of the library chosen last, or -1.
    int searchLibraryOfChoice() const;
    // Opens a search result as a user would: the category chosen in the main menu (leaving the
    // item list of another), the item selected and shown with its first hit selected.
    void openFound(int searchLibrary, const std::string& code, const SearchQuery& query);
    // The user's favourites and the items opened last, across every library.
    KeptItems& kept() { return m_kept; }
    // The absolute path of the library file chosen last.
    QString libraryOfChoice() const;
    // Marks the item shown in the viewer a favourite, or takes the mark away: true when it is
    // one now. Help items are not kept.
    bool toggleFavourite(const std::string& code, const std::string& name);
    // The item was shown in the viewer.
    void noteOpened(const std::string& code, const std::string& name);
    // After any change of the kept items: what another copy of the program kept from being
    // written is written a moment later, never waited for.
    void saveKeptLater();
    const QString& windowTitle() const { return m_windowTitle; }
    const QString& programVersion() const { return m_programVersion; }
    void setTitles(const QString& windowTitle, const QString& programVersion);

    // The hourglass while the program works; set twice it is still cleared once.
    void setHourglass(bool busy);

    // Tooltips for the whole application, as the showHints setting asks.
    void setHintsShown(bool shown);
    bool hintsShown() const { return m_hintsShown; }

    // ApplySkin: the colours, picture and button keys and background names of a skin file in
    // the working directory, then its pictures. A file that cannot be opened changes nothing.
    void ApplySkin(const QString& fileName);
    // The keys of the last skin applied; every key at its default before the first.
    const SkinSettings& skinSettings() const { return m_skinSettings; }

    // ApplyBackground: the picture of the current background choice onto one window's panel.
    void applyBackground(int windowCode);
    static int backgroundPicture(int backgroundIndex);
    PicturePanel* backPanelFor(int windowCode);

    // The display calls of a full-screen run.
    DisplayBackend& displayBackend() { return *m_display; }

    // The outside world: links, print dialogs, the random seed. Tests replace parts of it.
    Desktop& desktop() { return m_desktop; }
    // The printer the viewer prints with, kept for the run so printer setup choices stay.
    QPrinter& printer();

    // Message boxes go through here so a run can be told apart from a test if ever needed.
    void showMessage(QWidget* parent, const QString& text, const QString& caption = {});

    TForm4* form4() const { return m_form4.get(); }
    TForm23* form23() const { return m_form23.get(); }
    TForm1* form1() const { return m_form1.get(); }
    TForm3* form3() const { return m_form3.get(); }
    TForm2* form2() const { return m_form2.get(); }
    TForm6* form6() const { return m_form6.get(); }
    TForm8* form8() const { return m_form8.get(); }
    TForm9* form9() const { return m_form9.get(); }
    TForm10* form10() const { return m_form10.get(); }
    TForm12* form12() const { return m_form12.get(); }
    TForm11* form11() const { return m_form11.get(); }
    TForm14* form14() const { return m_form14.get(); }
    TForm15* form15() const { return m_form15.get(); }
    TForm16* form16() const { return m_form16.get(); }
    TForm18* form18() const { return m_form18.get(); }
    TForm19* form19() const { return m_form19.get(); }
    TForm20* form20() const { return m_form20.get(); }
    TForm21* form21() const { return m_form21.get(); }
    TForm5* form5() const { return m_form5.get(); }
    TForm22* form22() const { return m_form22.get(); }
    TForm24* form24() const { return m_form24.get(); }

Q_SIGNALS:
    // The main window has closed and the settings are written: the run is over.
    void finished();
    // ApplySkin has filled the scheme and the skin's keys: each window recolours its controls
    // from scheme() and skinSettings(), and repaints what draws with the scheme.
    void schemeChanged();
    // An item became a favourite or stopped being one.
    void favouritesChanged();

private:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void createWindows();
    // The program's window that `window` opens over: the main window shown, or none for the
    // main windows themselves and the full-screen backdrop.
    QWidget* shownOver(const QWidget* window) const;

    QString m_workingDir;
    QString m_settingsPath;
    AppSettings m_settings;
    ColourScheme m_scheme;
    SkinSettings m_skinSettings;
    std::unique_ptr<DisplayBackend> m_display;
    ImageList m_pictures;
    ImageList m_pictures2;
    LibraryCatalogue m_catalogue;
    LibraryChoice m_choice;
    LoadedLibrary m_library;
    CatalogueSearch m_search;
    KeptItems m_kept;
    QTimer m_keptRetry;
    std::vector<int> m_searchSlots; // the catalogue slot of each library of the search
    QString m_windowTitle;
    QString m_programVersion;
    bool m_hintsShown = true;
    bool m_hourglass = false;
    Desktop m_desktop = Desktop::system();
    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<DialogStacking> m_stacking;

    // In creation order; destroyed in reverse.
    std::unique_ptr<TForm4> m_form4;
    std::unique_ptr<TForm23> m_form23;
    std::unique_ptr<TForm1> m_form1;
    std::unique_ptr<TForm3> m_form3;
    std::unique_ptr<TForm2> m_form2;
    std::unique_ptr<TForm6> m_form6;
    std::unique_ptr<TForm8> m_form8;
    std::unique_ptr<TForm9> m_form9;
    std::unique_ptr<TForm10> m_form10;
    std::unique_ptr<TForm12> m_form12;
    std::unique_ptr<TForm11> m_form11;
    std::unique_ptr<TForm14> m_form14;
    std::unique_ptr<TForm15> m_form15;
    std::unique_ptr<TForm16> m_form16;
    std::unique_ptr<TForm18> m_form18;
    std::unique_ptr<TForm19> m_form19;
    std::unique_ptr<TForm20> m_form20;
    std::unique_ptr<TForm21> m_form21;
    std::unique_ptr<TForm5> m_form5;
    std::unique_ptr<TForm22> m_form22;
    std::unique_ptr<TForm24> m_form24; // full-text search, an addition to the twenty
};
