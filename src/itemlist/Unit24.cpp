#include "itemlist/Unit24.h"

#include "app/Brindlemar.h"
#include "app/Unit4.h"
#include "app/WindowSetup.h"
#include "itemlist/KeptItemsDelegate.h"
#include "itemlist/KeptItemsModel.h"
#include "itemlist/ListNavigation.h"
#include "itemlist/TextSearchDelegate.h"
#include "itemlist/TextSearchModel.h"
#include "itemlist/mordle1.h"
#include "runtime/Trace.h"
#include "textsearch/CatalogueSearch.h"
#include "textsearch/SearchStatus.h"
#include "widgets/FlatTextButton.h"
#include "widgets/PicturePanel.h"
#include "widgets/ShadowLabel.h"
#include "widgets/SkinFrame.h"

#include <QCheckBox>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <algorithm>
#include <iterator>

namespace {

constexpr int kWaitingTick = 250; // ms between looks at builds in progress
constexpr int kListBottom = 320;  // the result list ends above the buttons

} // namespace

TForm24::TForm24(Brindlemar& app)
    : FormDialog(QStringLiteral("TForm24"), QStringLiteral("Hledat v textech knihovny"), {480, 362},
                 Qt::black),
      m_app(app), m_worker(app.search(),
                           {[this](SearchWorker::Update update) {
                                // Shown by the window's own thread; dropped with the window.
                                QMetaObject::invokeMethod(
                                    this, [this, update = std::move(update)] { answered(update); },
                                    Qt::QueuedConnection);
                            },
                            [this](SearchWorker::Held held) {
                                QMetaObject::invokeMethod(
                                    this, [this, held = std::move(held)] { this->held(held); },
                                    Qt::QueuedConnection);
                            }}) {
    setPlacement(Placement::OverOwner, app.form4());
    addBackPanel(app.pictures());
    auto* SeSkinForm1 = new SkinFrame(this);
    SeSkinForm1->setBorderIcons(SkinFrame::Close);
    buildControls();
    m_waiting.setInterval(kWaitingTick);
    connect(&m_waiting, &QTimer::timeout, this, &TForm24::lookAgain);
    connect(&app, &Brindlemar::schemeChanged, this, &TForm24::applyScheme);
}

TForm24::~TForm24() = default;

void TForm24::buildControls() {
    const ColourScheme& s = m_app.scheme();
    QWidget* p = backPanel();

    LMDSimpleLabel1 = new ShadowLabel(QStringLiteral("Zadejte hledaná slova:"), p);
    LMDSimpleLabel1->setObjectName(QStringLiteral("LMDSimpleLabel1"));
    WindowSetup::setPixelFont(LMDSimpleLabel1, "Arial", 12);
    LMDSimpleLabel1->move(10, 8);

    Edit1 = new QLineEdit(p);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(10, 27, 460, 21);
    Edit1->setMaxLength(int(SearchQuery::MaxChars));
    WindowSetup::setPixelFont(Edit1, "Arial", 13);
    Edit1->setToolTip(QStringLiteral("Najde položky, jejichž název nebo text obsahuje všechna "
                                     "slova (i jen jejich začátky); slova v uvozovkách musí stát "
                                     "za sebou; na velikosti písmen a diakritice nezáleží; když "
                                     "nic nenajde, opraví překlepy"));
    Edit1->setAccessibleName(QStringLiteral("Hledaná slova"));
    Edit1->setAccessibleDescription(Edit1->toolTip());
    Edit1->installEventFilter(this);
    connect(Edit1, &QLineEdit::textChanged, this, [this] {
        m_asTyped = false;
        runQuery();
    });

    Label1 = new QLabel(p);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(10, 52, 460, 16);
    Label1->setTextFormat(Qt::PlainText);
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    WindowSetup::setPixelFont(Label1, "Arial", 12, true);

    m_model = new TextSearchModel(this);
    m_kept = new KeptItemsModel(this);
    ListBox1 = new QListView(p);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setGeometry(10, 72, 460, 248);
    m_modelDelegate = new TextSearchDelegate(s, ListBox1);
    m_keptDelegate = new KeptItemsDelegate(s, ListBox1);
    ListBox1->setModel(m_model);
    ListBox1->setItemDelegate(m_modelDelegate);
    ListBox1->setUniformItemSizes(true);
    ListBox1->setFrameShape(QFrame::NoFrame);
    ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListBox1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ListBox1->setFocusPolicy(Qt::NoFocus); // typing goes on in the query while moving in here
    ListBox1->setAccessibleName(QStringLiteral("Nalezené položky"));
    ListBox1->setAccessibleDescription(
        QStringLiteral("Šipkami vyberte položku, Enter ji otevře na prvním nalezeném místě; bez "
                       "hledaných slov oblíbené a naposledy otevřené položky, Delete vybranou "
                       "odebere"));
    WindowSetup::setPixelFont(ListBox1, "Arial", 12);
    connect(ListBox1, &QListView::doubleClicked, this,
            [this](const QModelIndex& index) { openResult(index.row()); });

    LMDSpeedButton1 = WindowSetup::schemeTextButton(
        s, QStringLiteral("Otevřít"), "LMDSpeedButton1",
        QStringLiteral("Otevře vybranou položku na prvním nalezeném místě"), {10, 328, 90, 25}, p);
    LMDSpeedButton2 =
        WindowSetup::schemeTextButton(s, QStringLiteral("Konec"), "LMDSpeedButton2",
                                      QStringLiteral("Ukončit hledání"), {380, 328, 90, 25}, p);
    // Beside the status while it tells of corrected words.
    LMDSpeedButton3 = WindowSetup::schemeTextButton(
        s, QStringLiteral("Hledat &přesně"), "LMDSpeedButton3",
        QStringLiteral("Hledat slova přesně tak, jak jsou napsaná, bez oprav překlepů (Alt+P)"),
        {360, 49, 110, 21}, p);
    LMDSpeedButton3->hide();
    connect(LMDSpeedButton3, &FlatTextButton::clicked, this, [this] {
        m_asTyped = true;
        runQuery();
    });
    CheckBox1 = new QCheckBox(QStringLiteral("Ve všech knihovnách"), p);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setGeometry(116, 330, 250, 21);
    WindowSetup::setPixelFont(CheckBox1, "Arial", 12);
    CheckBox1->setToolTip(QStringLiteral("Hledat i v ostatních knihovnách, nejen v otevřené"));
    CheckBox1->setAccessibleDescription(CheckBox1->toolTip());
    connect(CheckBox1, &QCheckBox::toggled, this, &TForm24::runQuery);
    CheckBox1->hide(); // shown when the search is over one library
    WindowSetup::setTabChain({Edit1, LMDSpeedButton3, LMDSpeedButton1, CheckBox1, LMDSpeedButton2});
    connect(LMDSpeedButton1, &FlatTextButton::clicked, this, &TForm24::openCurrent);
    connect(LMDSpeedButton2, &FlatTextButton::clicked, this, &QDialog::reject);
    applyScheme();
}

void TForm24::applyScheme() {
    const ColourScheme& s = m_app.scheme();
    WindowSetup::colourEdit(Edit1, s.colour(ColourScheme::F1hlpozadi),
                            s.colour(ColourScheme::F1hltext), true);
    WindowSetup::colourLabel(Label1, s.colour(ColourScheme::F1statisudaje));
    QPalette lp = ListBox1->palette();
    lp.setColor(QPalette::Base, s.colour(ColourScheme::F1lbpozadi));
    lp.setColor(QPalette::Text, s.colour(ColourScheme::F1polo1));
    lp.setColor(QPalette::Highlight, QColor(0x0A, 0x24, 0x6A));
    lp.setColor(QPalette::HighlightedText, Qt::white);
    ListBox1->setPalette(lp);
    ListBox1->viewport()->update();
    QPalette bp = CheckBox1->palette();
    bp.setColor(QPalette::WindowText, s.colour(ColourScheme::F1statistext));
    CheckBox1->setPalette(bp);
    WindowSetup::recolourTextButton(LMDSpeedButton1, s);
    WindowSetup::recolourTextButton(LMDSpeedButton2, s);
    WindowSetup::recolourTextButton(LMDSpeedButton3, s);
}

void TForm24::searchEverything(QWidget* over) {
    // A negative number means no single library, and searched then returns all of them. The check
    // box would change nothing in that case, so it is hidden.
    m_library = -1;
    setWindowTitle(QStringLiteral("Hledat ve všech knihovnách"));
    setPlacement(Placement::OverOwner, over);
    CheckBox1->hide();
}

void TForm24::searchLibrary(int library, QWidget* over) {
    m_library = library;
    setWindowTitle(QStringLiteral("Hledat v textech knihovny"));
    setPlacement(Placement::OverOwner, over);
    // Unchecking a checked box fires toggled and so runs the query at once; m_library is set
    // before it so that this query already covers the new library.
    CheckBox1->setChecked(false);
    CheckBox1->setVisible(library >= 0);
}

QString TForm24::status() const {
    return Label1->text();
}

void TForm24::showEvent(QShowEvent* event) {
    FormDialog::showEvent(event);
    // Spontaneous events come from the window system, for instance when a minimised window is
    // restored. They must not discard the results and the chosen row.
    if (event->spontaneous())
        return;
    backPanel()->setPictureIndex(Brindlemar::backgroundPicture(m_app.settings().backgroundIndex));
    // Without this, a window closed with no pick would still hold the item chosen the time before.
    m_chosen = {};
    m_model->clear();
    Edit1->setFocus();
    // The text of the last search stays but is selected, so typing replaces it.
    Edit1->selectAll();
    // The kept text sends no textChanged, and done emptied the results, so the query has to be run
    // here.
    runQuery();
}

void TForm24::done(int result) {
    m_waiting.stop();
    // Nothing more is awaited, and the library files opened for the snippets are not held
    // while the window is closed.
    m_asked = m_askedHeld = 0;
    m_searching = m_openWhenAnswered = false;
    m_worker.cancel();
    m_model->release();
    FormDialog::done(result);
}

// The libraries this query covers, by their numbers in the search.
std::vector<int> TForm24::searched() const {
    const CatalogueSearch& search = m_app.search();
    // A number at or past the library count is treated like no number, and the search covers all
    // libraries.
    if (m_library >= 0 && m_library < search.libraryCount() && !CheckBox1->isChecked())
        return {m_library};
    std::vector<int> all;
    for (int i = 0; i < search.libraryCount(); ++i)
        all.push_back(i);
    return all;
}

// The status line: what was found, whether the query goes on, how far the preparation has
// come, and what could not be searched; on as many lines as it takes, the list below it.
void TForm24::showStatus() {
    const QString text = SearchStatus::line(
        {m_found, m_searching ? SearchStatus::searching() : QString(), m_preparing, m_leftOut});
    Label1->setText(text);
    Label1->setAccessibleName(text);
    const int height =
        std::max(16, Label1->fontMetrics()
                         .boundingRect(QRect(0, 0, Label1->width(), 1000), Qt::TextWordWrap, text)
                         .height());
    Label1->resize(Label1->width(), height);
    const int top = Label1->y() + height + 4;
    ListBox1->setGeometry(ListBox1->x(), top, ListBox1->width(), kListBottom - top);
}

std::vector<TForm24::State> TForm24::statesOf(const std::vector<int>& libraries) const {
    std::vector<State> states;
    std::transform(libraries.begin(), libraries.end(), std::back_inserter(states), [&](int i) {
        return State{m_app.search().readiness(i), m_app.search().whyNotReady(i)};
    });
    return states;
}

// Whether any of these libraries may still become ready by itself.
bool TForm24::anyComing(const std::vector<int>& libraries) const {
    return std::any_of(libraries.begin(), libraries.end(), [&](int i) {
        const auto r = m_app.search().readiness(i);
        return r == CatalogueSearch::Readiness::Checking ||
               r == CatalogueSearch::Readiness::Building ||
               r == CatalogueSearch::Readiness::Waiting;
    });
}

// The words typed go to the worker, which answers them in parts; meanwhile what was shown
// stays. With nothing typed, the kept items are shown.
void TForm24::runQuery() {
    const SearchQuery query(Edit1->text());
    const std::vector<int> libraries = searched();
    m_queried = statesOf(libraries);
    m_openWhenAnswered = false;
    if (query.isEmpty()) {
        // Looked at again while indexes are built: the chosen row stays.
        const int keep = showingKept() && ListBox1->currentIndex().isValid()
                             ? ListBox1->currentIndex().row()
                             : -1;
        m_asked = 0;
        m_searching = false;
        m_model->clear();
        useKeptList(true);
        m_leftOut.clear();
        showCorrection(false);
        showKept(keep);
    } else {
        const int only = libraries.size() == 1 ? libraries.front() : -1;
        m_asked = m_worker.ask(
            {Edit1->text(),
             m_asTyped ? ForgivingSearch::Words::AsTyped : ForgivingSearch::Words::Forgiven, only,
             1000});
        m_searching = true;
        m_answeredYet = false;
        // The kept items stay in sight until the first results come; what the status said of
        // them no longer holds.
        if (showingKept())
            m_found.clear();
    }
    watchPreparation();
}

// Results of libraries still being prepared are missing: the user is told how far it is, and
// they are looked at until they are ready. A query may have found one out of date, and one may
// have changed its state since the query was asked (as the worker answered it).
void TForm24::watchPreparation() {
    const std::vector<int> libraries = searched();
    m_preparing = SearchStatus::preparing(m_app.search(), libraries);
    showStatus();
    if (!anyComing(libraries) && statesOf(libraries) == m_queried)
        m_waiting.stop();
    else if (!m_waiting.isActive())
        m_waiting.start();
}

// A part of the answer, or the whole: the rows shown keep their order and the best stays the
// current one unless the user chose another.
void TForm24::answered(const SearchWorker::Update& update) {
    if (update.serial != m_asked)
        return;
    const ForgivingSearch::Answer& answer = update.answer;
    const bool first = !m_answeredYet;
    const bool atTop = !ListBox1->currentIndex().isValid() || ListBox1->currentIndex().row() == 0;
    m_answeredYet = true;
    m_searching = !answer.finished;
    useKeptList(false);
    m_model->show(answer, update.seen);
    if ((first || atTop) && m_model->rowCount() > 0)
        ListBox1->setCurrentIndex(m_model->index(0));
    m_found = SearchStatus::found(answer, Edit1->text(), m_model->rowCount());
    m_leftOut = SearchStatus::leftOut(answer);
    showCorrection(answer.correction.has_value());
    watchPreparation();
    // The note may run beyond what its line shows.
    if (answer.correction)
        Label1->setToolTip(Label1->text());
    Trace::mark("search: shown", answer.finished ? "whole" : "part");
    if (!answer.finished)
        return;
    // The whole answer is on screen with the list's next paint, even where no row changed.
    ListBox1->viewport()->update();
    if (std::exchange(m_openWhenAnswered, false))
        openCurrent();
}

void TForm24::held(const SearchWorker::Held& held) {
    if (held.serial == m_askedHeld && showingKept())
        m_kept->markHeld(held.codes);
}

// The status shares its line with the button that searches the words as typed.
void TForm24::showCorrection(bool shown) {
    LMDSpeedButton3->setVisible(shown);
    Label1->resize(shown ? LMDSpeedButton3->x() - Label1->x() - 6 : 460, Label1->height());
    if (!shown)
        Label1->setToolTip({});
}

// While indexes are built or wait for another program: the query again once a library's state
// differs from what it was when the query was asked (what the answer says of it may no longer
// hold), else only how far the preparation has come.
void TForm24::lookAgain() {
    if (statesOf(searched()) != m_queried)
        runQuery();
    else
        watchPreparation();
}

bool TForm24::eventFilter(QObject* watched, QEvent* event) {
    // True from Edit1KeyDown means the key is used up; false lets the line edit handle it as
    // ordinary typing.
    if (watched == Edit1 && event->type() == QEvent::KeyPress)
        return Edit1KeyDown(static_cast<QKeyEvent*>(event));
    return FormDialog::eventFilter(watched, event);
}

bool TForm24::Edit1KeyDown(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        openCurrent();
        return true;
    case Qt::Key_Escape:
        reject();
        return true;
    case Qt::Key_Delete:
        // In the query it deletes as usual; with nothing typed, the chosen kept item.
        if (!showingKept() || m_asked != 0)
            return false;
        removeKept();
        return true;
    default:
        return ListNavigation::moveFor(ListBox1, event);
    }
}

bool TForm24::showingKept() const {
    // The view's own model is the only record of which list is showing, so there is no separate
    // flag to keep in step.
    return ListBox1->model() == m_kept;
}

void TForm24::useKeptList(bool kept) {
    // runQuery comes here on each text change. Setting the same model again would lose the current
    // row for nothing.
    if (kept == showingKept())
        return;
    // The view makes a selection model for each model it is given and keeps the old one.
    QItemSelectionModel* previous = ListBox1->selectionModel();
    ListBox1->setModel(kept ? static_cast<QAbstractItemModel*>(m_kept) : m_model);
    // Deleted only after setModel, because until then the view is still using it.
    delete previous;
    ListBox1->setItemDelegate(kept ? static_cast<QAbstractItemDelegate*>(m_keptDelegate)
                                   : m_modelDelegate);
    ListBox1->setAccessibleName(kept ? QStringLiteral("Oblíbené a naposledy otevřené položky")
                                     : QStringLiteral("Nalezené položky"));
}

// The favourites and the items opened last, as their files hold them now; the row `keepRow`
// (or the nearest that can be chosen) is made current, else the first item. Whether their
// libraries still hold them is asked of the worker, and told when it has looked.
void TForm24::showKept(int keepRow) {
    KeptItems& kept = m_app.kept();
    kept.reload();
    m_kept->show(kept, m_app.search());
    m_askedHeld = m_worker.askHeld(m_kept->codesByLibrary());
    m_found = m_kept->rowCount() == 0
                  ? QStringLiteral("Zatím žádné oblíbené ani naposledy otevřené položky "
                                   "(Ctrl+D v textu položky)")
                  : QStringLiteral("Oblíbené a naposledy otevřené položky");
    showStatus();
    ListNavigation::moveTo(ListBox1, keepRow < 0 ? 0 : keepRow, 1);
}

void TForm24::removeKept() {
    const int row = ListBox1->currentIndex().isValid() ? ListBox1->currentIndex().row() : -1;
    if (row < 0 || row >= m_kept->rowCount() || m_kept->row(row).heading)
        return;
    const KeptItemsModel::Row& chosen = m_kept->row(row);
    if (chosen.favourite) {
        m_app.kept().removeFavourite(chosen.item);
        Q_EMIT m_app.favouritesChanged();
    } else {
        m_app.kept().removeFromHistory(chosen.item);
    }
    m_app.saveKeptLater();
    showKept(row);
}

void TForm24::openCurrent() {
    const QModelIndex current = ListBox1->currentIndex();
    // The best of the whole answer, unless the user has chosen a row of a part already shown;
    // the kept items still in sight are not what was asked for.
    if (m_searching && (showingKept() || !current.isValid() || current.row() == 0)) {
        m_openWhenAnswered = true;
        return;
    }
    if (current.isValid())
        openResult(current.row());
    else if (!showingKept() && m_model->rowCount() > 0)
        openResult(0);
}

void TForm24::openResult(int row) {
    if (showingKept()) {
        if (row < 0 || row >= m_kept->rowCount())
            return;
        const KeptItemsModel::Row& kept = m_kept->row(row);
        // Double clicks arrive here with whatever row was hit, so headings and missing items have
        // to be turned away.
        if (kept.heading || !kept.available)
            return; // nothing to open
        // The empty query goes along because no words were searched for, so there is no hit to
        // open the item at.
        m_chosen = {kept.library, kept.item.code, SearchQuery()};
        accept();
        return;
    }
    if (row < 0 || row >= m_model->rowCount())
        return;
    const CatalogueSearch::Result& r = m_model->result(row);
    // The pick must be complete before accept, which leads to done; there the model is released,
    // and its results and query are cleared.
    m_chosen = {r.library, r.found.code, m_model->query()};
    accept();
}
