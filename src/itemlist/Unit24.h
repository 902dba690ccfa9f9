#pragma once

// The full-text search window: words typed, the items whose names or texts hold them listed
// best first, one of them opened in the viewer at its first hit. Opened from the main menu it
// searches every library; from the item list, the open one, or all of them when asked. While
// nothing is typed it lists the favourites and the items opened last, of every library. When
// the words typed find nothing, mistyped ones are corrected and the window says so; Alt+P or a
// click on "Hledat přesně" searches the words exactly as typed. The queries run on the search
// worker: typing never waits for them, and what they find is shown library by library.

#include "app/FormDialog.h"
#include "textsearch/CatalogueSearch.h"
#include "textsearch/SearchQuery.h"
#include "textsearch/SearchWorker.h"

#include <QTimer>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class Brindlemar;
class FlatTextButton;
class KeptItemsDelegate;
class KeptItemsModel;
class TextSearchDelegate;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListView;
class ShadowLabel;
class TextSearchModel;

class TForm24 : public FormDialog {
    Q_OBJECT
public:
    explicit TForm24(Brindlemar& app);
    ~TForm24() override;

    // Before showing it: over every library (the main menu), or over the library with this
    // number of the search (the item list), which the user may widen.
    void searchEverything(QWidget* over);
    void searchLibrary(int library, QWidget* over);

    QLineEdit* queryEdit() const { return Edit1; }
    QListView* resultList() const { return ListBox1; }
    QCheckBox* everywhereBox() const { return CheckBox1; }
    FlatTextButton* asTypedButton() const { return LMDSpeedButton3; }
    TextSearchModel* results() const { return m_model; }
    KeptItemsModel* keptItems() const { return m_kept; }
    QString status() const;
    // Whether the query typed is still being answered.
    bool searching() const { return m_searching; }
    // The worker the queries run on (tests hold it).
    SearchWorker& worker() { return m_worker; }

    // After the window has closed: what the user chose to open (library -1 for nothing), and
    // the query it was found with.
    struct Choice {
        int library = -1;
        std::string code;
        SearchQuery query;
    };
    const Choice& chosen() const { return m_chosen; }

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void applyScheme();
    void runQuery();
    void answered(const SearchWorker::Update& update);
    void held(const SearchWorker::Held& held);
    void showCorrection(bool shown);
    void showKept(int keepRow = -1);
    void useKeptList(bool kept);
    bool showingKept() const;
    void removeKept();
    void lookAgain();
    std::vector<int> searched() const;
    // A library's readiness, and why it is not ready.
    using State = std::pair<CatalogueSearch::Readiness, CatalogueSearch::Why>;
    std::vector<State> statesOf(const std::vector<int>& libraries) const;
    bool anyComing(const std::vector<int>& libraries) const;
    void watchPreparation();
    void showStatus();
    bool Edit1KeyDown(QKeyEvent* event);
    void openResult(int row);
    void openCurrent();

    Brindlemar& m_app;
    int m_library = -1; // the open library's, or -1 for every library
    TextSearchModel* m_model = nullptr;
    TextSearchDelegate* m_modelDelegate = nullptr;
    KeptItemsModel* m_kept = nullptr;
    KeptItemsDelegate* m_keptDelegate = nullptr;
    QTimer m_waiting;              // while indexes are being built
    std::vector<State> m_queried;  // the searched libraries' states as the last query was asked
    QString m_found;               // the status: what the query found, or what the kept list holds
    QString m_preparing;           // how far the indexes it waits for have come
    QString m_leftOut;             // the libraries it could not search, and why
    bool m_asTyped = false;        // the words typed searched without corrections, until changed
    std::uint64_t m_asked = 0;     // the query whose answer is awaited, or 0
    std::uint64_t m_askedHeld = 0; // the kept items' codes asked about last
    bool m_searching = false;      // its answer is not whole yet
    bool m_answeredYet = false;    // some of it has come
    bool m_openWhenAnswered = false;
    Choice m_chosen;

    ShadowLabel* LMDSimpleLabel1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QLabel* Label1 = nullptr;
    QListView* ListBox1 = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    FlatTextButton* LMDSpeedButton1 = nullptr;
    FlatTextButton* LMDSpeedButton2 = nullptr;
    FlatTextButton* LMDSpeedButton3 = nullptr;
    // Last: its thread, which hands answers on to this window, ends before anything else goes.
    SearchWorker m_worker;
};
