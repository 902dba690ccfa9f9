#include "itemlist/Unit24.h"

#include "app/Brindlemar.h"
#include "app/WindowSetup.h"
#include "itemlist/TextSearchDelegate.h"
#include "itemlist/TextSearchModel.h"
#include "itemlist/mordle1.h"
#include "textsearch/LibraryTextSearch.h"
#include "textsearch/TextIndex.h"
#include "widgets/FlatTextButton.h"
#include "widgets/PicturePanel.h"
#include "widgets/ShadowLabel.h"
#include "widgets/SkinFrame.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>

namespace {

constexpr int kWaitingTick = 100; // ms between looks at a build in progress
constexpr int kPage = 7;          // result rows a page key moves

} // namespace

TForm24::TForm24(Brindlemar& app)
    : FormDialog(QStringLiteral("TForm24"), QStringLiteral("Hledat v textech knihovny"), {480, 362},
                 Qt::black),
      m_app(app) {
    setPlacement(Placement::OverOwner, app.form1());
    addBackPanel(app.pictures());
    auto* SeSkinForm1 = new SkinFrame(this);
    SeSkinForm1->setBorderIcons(SkinFrame::Close);
    buildControls();
    m_waiting.setInterval(kWaitingTick);
    connect(&m_waiting, &QTimer::timeout, this, &TForm24::runQuery);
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
    Edit1->setMaxLength(int(TextQuery::MaxChars));
    WindowSetup::setPixelFont(Edit1, "Arial", 13);
    Edit1->setToolTip(QStringLiteral("Najde položky, jejichž text obsahuje všechna slova; "
                                     "na velikosti písmen a diakritice nezáleží"));
    Edit1->setAccessibleName(QStringLiteral("Hledaná slova"));
    Edit1->setAccessibleDescription(Edit1->toolTip());
    Edit1->installEventFilter(this);
    connect(Edit1, &QLineEdit::textChanged, this, &TForm24::Edit1Change);

    Label1 = new QLabel(p);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(10, 52, 460, 16);
    Label1->setTextFormat(Qt::PlainText);
    WindowSetup::setPixelFont(Label1, "Arial", 12, true);

    m_model = new TextSearchModel(m_app.library().index, m_app.library().libraryText, this);
    ListBox1 = new QListView(p);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setGeometry(10, 72, 460, 248);
    ListBox1->setModel(m_model);
    ListBox1->setItemDelegate(new TextSearchDelegate(s, ListBox1));
    ListBox1->setUniformItemSizes(true);
    ListBox1->setFrameShape(QFrame::NoFrame);
    ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListBox1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ListBox1->setFocusPolicy(Qt::NoFocus); // typing goes on in the query while moving in here
    ListBox1->setAccessibleName(QStringLiteral("Nalezené položky"));
    ListBox1->setAccessibleDescription(
        QStringLiteral("Šipkami vyberte položku, Enter ji otevře na prvním nalezeném místě"));
    WindowSetup::setPixelFont(ListBox1, "Arial", 12);
    connect(ListBox1, &QListView::doubleClicked, this,
            [this](const QModelIndex& index) { openResult(index.row()); });

    LMDSpeedButton1 = WindowSetup::schemeTextButton(
        s, QStringLiteral("Otevřít"), "LMDSpeedButton1",
        QStringLiteral("Otevře vybranou položku na prvním nalezeném místě"), {10, 328, 90, 25}, p);
    LMDSpeedButton2 =
        WindowSetup::schemeTextButton(s, QStringLiteral("Konec"), "LMDSpeedButton2",
                                      QStringLiteral("Ukončit hledání"), {380, 328, 90, 25}, p);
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
    WindowSetup::recolourTextButton(LMDSpeedButton1, s);
    WindowSetup::recolourTextButton(LMDSpeedButton2, s);
}

QString TForm24::status() const {
    return Label1->text();
}

void TForm24::showEvent(QShowEvent* event) {
    FormDialog::showEvent(event);
    if (event->spontaneous())
        return;
    backPanel()->setPictureIndex(Brindlemar::backgroundPicture(m_app.settings().backgroundIndex));
    m_chosenRow = -1;
    // The list may have changed since the last time (another library, the filter).
    m_index.reset();
    m_model->clear();
    Edit1->setFocus();
    Edit1->selectAll();
    runQuery();
}

void TForm24::done(int result) {
    m_waiting.stop();
    FormDialog::done(result);
}

// The index once its build has finished, with the rows that show its texts; false until then.
bool TForm24::takeIndex() {
    if (m_index)
        return true;
    m_index = m_app.textSearch().index();
    if (!m_index)
        return false;
    m_rows = ListMatches(m_app.library().index, *m_index);
    return true;
}

void TForm24::Edit1Change() {
    runQuery();
}

void TForm24::runQuery() {
    const TextQuery query(Edit1->text());
    if (!takeIndex()) {
        if (m_app.textSearch().building()) {
            showWaiting();
            return;
        }
        m_waiting.stop();
        m_model->clear();
        Label1->setText(query.isEmpty() ? QString()
                                        : QStringLiteral("Hledání v textech není k dispozici"));
        return;
    }
    m_waiting.stop();
    if (query.isEmpty()) {
        m_model->clear();
        Label1->clear();
        return;
    }
    if (query == m_model->query() && m_model->rowCount() > 0)
        return;
    m_model->setResults(query, m_rows.inListOrder(m_index->search(query)));
    const int found = m_model->rowCount();
    Label1->setText(found == 0 ? QStringLiteral("Nic nenalezeno")
                               : QStringLiteral("Nalezeno položek: %1").arg(found));
    if (found > 0)
        ListBox1->setCurrentIndex(m_model->index(0));
}

void TForm24::showWaiting() {
    m_model->clear();
    if (TextQuery(Edit1->text()).isEmpty()) {
        Label1->clear();
    } else {
        Label1->setText(QStringLiteral("Připravuji… %1 %").arg(m_app.textSearch().permille() / 10));
    }
    if (!m_waiting.isActive())
        m_waiting.start();
}

bool TForm24::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Edit1 && event->type() == QEvent::KeyPress)
        return Edit1KeyDown(static_cast<QKeyEvent*>(event));
    return FormDialog::eventFilter(watched, event);
}

bool TForm24::Edit1KeyDown(QKeyEvent* event) {
    const int count = m_model->rowCount();
    const int current = ListBox1->currentIndex().isValid() ? ListBox1->currentIndex().row() : -1;
    int to = current;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        openCurrent();
        return true;
    case Qt::Key_Escape:
        reject();
        return true;
    case Qt::Key_Up:
        to = current - 1;
        break;
    case Qt::Key_Down:
        to = current + 1;
        break;
    case Qt::Key_PageUp:
        to = current - kPage;
        break;
    case Qt::Key_PageDown:
        to = current + kPage;
        break;
    default:
        return false;
    }
    if (count > 0)
        ListBox1->setCurrentIndex(m_model->index(std::clamp(to, 0, count - 1)));
    return true;
}

void TForm24::openCurrent() {
    const QModelIndex current = ListBox1->currentIndex();
    if (current.isValid())
        openResult(current.row());
    else if (m_model->rowCount() > 0)
        openResult(0);
}

void TForm24::openResult(int row) {
    if (row < 0 || row >= m_model->rowCount())
        return;
    m_chosenRow = m_model->index(row).data(TextSearchModel::ListRowRole).toInt();
    m_chosenQuery = m_model->query();
    accept();
}
