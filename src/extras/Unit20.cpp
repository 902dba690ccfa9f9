/*
 * Builds the questionnaire window, gathers its twelve answers and writes them to a text file the
 * user picks. The constructor creates the controls through buildQuestions, which also fills the
 * lists of labels, edits and choices that takeSchemeColours walks each time the window opens.
 * Saving runs from LMDSpeedButton2Click through answers() and QuestionnaireFile::compose to
 * writeFile. The window closes as accepted only once the file is written; a cancelled or failed
 * save leaves it open with the answers in place.
 */
#include "extras/Unit20.h"

#include "app/Brindlemar.h"
#include "app/WindowSetup.h"
#include "itemlist/mordle1.h"
#include "widgets/FlatTextButton.h"
#include "widgets/PicturePanel.h"
#include "widgets/PolishHook.h"
#include "widgets/ShadowLabel.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <QShowEvent>

namespace {

constexpr int labelX = 24;
// The fields end at 288 + 224 = 512, which leaves 24 pixels to the edge of the 536 wide window,
// the same margin as labelX on the left.
constexpr int fieldX = 288;
constexpr int fieldWidth = 224;
constexpr int rowTop = 90;
constexpr int rowStep = 23;

// Top of the n-th question, counted from 0: row(0) is 90 and row(11) is 90 + 11 * 23 = 343. A
// field 20 high there ends at 363, above the buttons at 384.
int row(int n) {
    return rowTop + n * rowStep;
}

// Each entry becomes one line of Memo1, which does not wrap. Literals with no comma between them
// join into one entry, so these make five lines; a stray or lost comma would change the line
// breaks.
const char* const introduction[] = {
    "Pokud si najdete ve svém volnu trochu času, prosím o vyplnění tohoto jednoduchého dotazníku",
    "a tím nepřímo pomůžete zlepšovat tento program. Dotazník zašlete na naší e-mailovu adresu "
    "nebo",
    "ho ve vytištěné formě pošlete poštou. (adresu najdete v menu Kontakt)",
    "Po vyplnění stiskněte tlačítko Uložit a v zobrazeném okně si vyberte místo kam chcete uložit "
    "soubor",
    "dotazník.txt. Ten potom buďto připojte jako přílohu k e-mailu nebo vytiskněte a pošlete "
    "poštou.",
};

// The Czech letters take more than one byte in UTF-8; reading the bytes as Latin-1 would turn each
// accented letter into two wrong characters.
QString u(const char* text) {
    return QString::fromUtf8(text);
}

} // namespace

TForm20::TForm20(Brindlemar& app)
    : FormDialog(QStringLiteral("TForm20"), QStringLiteral("Vantrel's Brindlemar"), {536, 416},
                 Qt::black),
      m_app(app) {
    setPlacement(FormDialog::Placement::OverOwner, app.form1());
    // CustomizeWindowHint drops the default title bar set, so just the title, the system menu and
    // the close button named here are asked for.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // The panel comes first because the controls below are created as its children.
    addBackPanel(app.pictures(), {0, 0});
    QWidget* p = backPanel();
    backPanel()->installEventFilter(this);

    Memo1 = new QPlainTextEdit(p);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(24, 8, 489, 74);
    Memo1->setReadOnly(true);
    // Tab passes over the read-only text, yet a click can still focus it to select and copy.
    Memo1->setFocusPolicy(Qt::ClickFocus);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    WindowSetup::setPixelFont(Memo1, "Arial", 10);
    // This list is local to the constructor, so the hook below captures the joined text by value;
    // it may run long after the list is gone.
    QStringList lines;
    for (const char* line : introduction)
        lines << u(line);
    // Laying the text out waits until the window is first opened.
    PolishHook::run(Memo1, QStringLiteral("text"),
                    [this, text = lines.join(u'\n')] { Memo1->setPlainText(text); });
    Memo1->setAccessibleName(u("Úvod k dotazníku"));

    // The questions are created before the buttons, since Qt's default Tab order follows creation.
    buildQuestions(p);

    // The two buttons mirror each other about the middle: this one starts 112 pixels from the left
    // edge, and the other ends at 344 + 81 = 425, 111 from the right.
    LMDSpeedButton1 = WindowSetup::schemeTextButton(app.scheme(), QStringLiteral("Storno"),
                                                    "LMDSpeedButton1", {}, {112, 384, 81, 22}, p);
    LMDSpeedButton1->setAccessibleDescription(u("Zavře dotazník bez uložení"));
    connect(LMDSpeedButton1, &FlatTextButton::clicked, this, &QDialog::reject);
    LMDSpeedButton2 = WindowSetup::schemeTextButton(app.scheme(), u("Uložit"), "LMDSpeedButton2",
                                                    {}, {344, 384, 81, 22}, p);
    LMDSpeedButton2->setAccessibleDescription(u("Uloží dotazník do textového souboru"));
    connect(LMDSpeedButton2, &FlatTextButton::clicked, this, &TForm20::LMDSpeedButton2Click);
}

void TForm20::buildQuestions(QWidget* p) {
    // The index here ties together a question's caption, its row and its entry in the fields array
    // below. Adding or moving a question means changing both arrays, the row numbers, the two loop
    // limits and the special index 5 together.
    const char* questions[] = {"Vaše jméno nebo přezdívka:",
                               "Váš věk:",
                               "Vaše pohlaví:",
                               "Odkud jste ?",
                               "Kde jste tento program našli ?",
                               "<-- podrobněji:",
                               "Kde jste se o tomto programu poprvé dozvěděli ?",
                               "Jakou verzi jste viděli jako první ?",
                               "Co se vám na tomto programu líbí ?",
                               "Co se vám na tomto programu NElíbí ?",
                               "Vaše nejoblíbenější hry (max. 3):",
                               "Jaký počítač právě teď používáte ?"};
    for (int i = 0; i < 12; ++i) {
        // The caption sits 3 pixels below its field's top, to level its text with the field's. For
        // i = 5 it goes to x = 288 - 84 = 204 and y = 90 + 5 * 23 + 3 = 208.
        auto* label = new ShadowLabel(u(questions[i]), p);
        label->setObjectName(QStringLiteral("LMDSimpleLabel%1").arg(i + 1));
        WindowSetup::setPixelFont(label, "Arial", 11);
        // The detail belongs to the choice above it: its caption stands by the field.
        label->move(i == 5 ? fieldX - 84 : labelX, row(i) + 3);
        m_labels.push_back(label);
    }
    // Created in the order of the saved file, which is also the order Tab goes.
    Edit1 = addEdit(p, "Edit1", 30, {fieldX, row(0), fieldWidth, 20});
    Edit2 = addEdit(p, "Edit2", 8, {fieldX, row(1), 60, 20});
    ComboBox1 = addChoice(p, "ComboBox1", {"muž", "žena", "těžko říct"}, {fieldX, row(2), 120, 20});
    Edit3 = addEdit(p, "Edit3", 60, {fieldX, row(3), fieldWidth, 20});
    ComboBox2 = addChoice(p, "ComboBox2",
                          {"na oficiálních WWW", "na jiných WWW... kde ?",
                           "na CD k časopisu Score - číslo ..", "na CD k časopisu Level - číslo ..",
                           "na jiném CD...  název ?", "od kamaráda na disku/disketě",
                           "jinde...  kde ?  ..."},
                          {fieldX, row(4), fieldWidth, 20});
    // Several choices of ComboBox2 end in a question such as "kde ?"; this field takes the reply.
    Edit5 = addEdit(p, "Edit5", 30, {fieldX, row(5), fieldWidth, 20});
    ComboBox3 = addChoice(p, "ComboBox3",
                          {"od kamaráda", "našel jsem ho na CD u časopisu",
                           "při náhodném brouzdání po Inetu",
                           "kliknul jsem na reklamní banner/ikonku", "jinak..."},
                          {fieldX, row(6), fieldWidth, 20});
    Edit6 = addEdit(p, "Edit6", 5, {fieldX, row(7), 60, 20});
    Edit7 = addEdit(p, "Edit7", 100, {fieldX, row(8), fieldWidth, 20});
    Edit8 = addEdit(p, "Edit8", 100, {fieldX, row(9), fieldWidth, 20});
    Edit9 = addEdit(p, "Edit9", 100, {fieldX, row(10), fieldWidth, 20});
    // Edit4 is the twelfth and last field in spite of its number, and answers() returns it as the
    // computer.
    Edit4 = addEdit(p, "Edit4", 100, {fieldX, row(11), fieldWidth, 20});
    // Each field is named by its question, as assistive tools read it; the detail field by the
    // question it details.
    QWidget* fields[] = {Edit1,     Edit2, ComboBox1, Edit3, ComboBox2, Edit5,
                         ComboBox3, Edit6, Edit7,     Edit8, Edit9,     Edit4};
    for (int i = 0; i < 12; ++i) {
        // The sixth caption, "<-- podrobněji:", means little when read aloud, so that field takes
        // the fifth question's text with "(podrobněji)" added.
        QString name = u(questions[i == 5 ? 4 : i]);
        if (i == 5)
            name += u(" (podrobněji)");
        fields[i]->setAccessibleName(name);
        // The list that drops down is made when the window is first shown, not at start-up.
        if (auto* box = qobject_cast<QComboBox*>(fields[i]))
            PolishHook::run(box, QStringLiteral("list name"),
                            [box, name] { box->view()->setAccessibleName(name); });
    }
}

// The panel p owns the new field; m_edits just borrows the pointer for recolouring. The limit
// counts characters, and QLineEdit cuts longer typed or pasted text to it.
QLineEdit* TForm20::addEdit(QWidget* p, const char* name, int maxLength, const QRect& at) {
    auto* edit = new QLineEdit(p);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMaxLength(maxLength);
    edit->setGeometry(at);
    m_edits.push_back(edit);
    return edit;
}

QComboBox* TForm20::addChoice(QWidget* p, const char* name,
                              std::initializer_list<const char*> entries, const QRect& at) {
    auto* box = new QComboBox(p);
    box->setObjectName(QString::fromLatin1(name));
    for (const char* entry : entries)
        box->addItem(u(entry));
    // Adding the first entry to an empty box selects it. Clearing the choice after the loop makes
    // an unanswered question come out as empty text instead of the first entry.
    box->setCurrentIndex(-1);
    box->setGeometry(at);
    m_choices.push_back(box);
    return box;
}

// Reads the widgets afresh at each call. The designated initialisers have to keep the order in
// which QuestionnaireAnswers declares its members, or the code does not compile.
QuestionnaireAnswers TForm20::answers() const {
    return {.name = Edit1->text(),
            .age = Edit2->text(),
            .sex = ComboBox1->currentText(),
            .home = Edit3->text(),
            .foundWhere = ComboBox2->currentText(),
            .foundDetail = Edit5->text(),
            .firstHeard = ComboBox3->currentText(),
            .firstVersion = Edit6->text(),
            .likes = Edit7->text(),
            .dislikes = Edit8->text(),
            .games = Edit9->text(),
            .computer = Edit4->text()};
}

void TForm20::takeSchemeColours() {
    const ColourScheme& s = m_app.scheme();
    const QColor field = s.colour(ColourScheme::F1hlpozadi);
    const QColor fieldText = s.colour(ColourScheme::F1hltext);
    for (ShadowLabel* label : m_labels)
        label->setColour(s.colour(ColourScheme::LBtext));
    for (QLineEdit* edit : m_edits)
        WindowSetup::colourEdit(edit, field, fieldText, true);
    WindowSetup::colourEdit(Memo1, field, fieldText, false);
    // %1 is the field colour and %2 the text colour; the selected row of the drop-down swaps the
    // two, so it stays readable in any scheme where they contrast.
    const QString choiceStyle =
        QStringLiteral("QComboBox { background: %1; color: %2; border: 1px solid #606878;"
                       " padding-left: 3px; }"
                       " QComboBox QAbstractItemView { background: %1; color: %2;"
                       " selection-background-color: %2; selection-color: %1; }")
            .arg(field.name(), fieldText.name());
    // The style text is captured by value, as the hook may run after this method has returned.
    for (QComboBox* box : m_choices)
        PolishHook::run(box, QStringLiteral("colours"),
                        [box, choiceStyle] { box->setStyleSheet(choiceStyle); });
    for (FlatTextButton* b : {LMDSpeedButton1, LMDSpeedButton2}) {
        b->setFaceColour(s.colour(ColourScheme::TLpozadi));
        b->setTextColour(s.colour(ColourScheme::TLtext));
        b->setHoverTextColour(s.colour(ColourScheme::TLacttext));
    }
}

void TForm20::showEvent(QShowEvent* event) {
    FormDialog::showEvent(event);
    // A spontaneous event comes from the window system, for example when a minimised window is
    // restored. Returning here keeps the focus in the field the user was filling in.
    if (event->spontaneous())
        return;
    takeSchemeColours();
    Edit1->setFocus();
}

bool TForm20::eventFilter(QObject* watched, QEvent* event) {
    // Each paint shows the current background choice. Applied only when it differs, since
    // applying it repaints the panel.
    if (watched == backPanel() && event->type() == QEvent::Paint &&
        backPanel()->pictureIndex() !=
            Brindlemar::backgroundPicture(m_app.settings().backgroundIndex))
        m_app.applyBackground(20);
    // The event goes on to the base class instead of being swallowed with true, so the panel still
    // paints itself.
    return FormDialog::eventFilter(watched, event);
}

void TForm20::LMDSpeedButton2Click() {
    const QString chosen = m_app.desktop().saveFileName(
        this, m_app.workingDir(), QStringLiteral("dotaznik.txt"), u("textové dokumenty (*.txt)"));
    // An empty name means that no file was chosen; the window stays open with nothing written.
    if (chosen.isEmpty())
        return;
    // A bare name such as "dotaznik.txt" lands in the program's working folder, not in the
    // process's current one; a path that is already absolute stays as it is.
    const QString path = QDir(m_app.workingDir()).absoluteFilePath(chosen);
    if (!writeFile(path)) {
        m_app.showMessage(this,
                          u("Dotazník se nepodařilo uložit do souboru\n%1\n\n"
                            "Zkuste jiné místo, kam lze zapisovat a kde je na disku volno.")
                              .arg(QDir::toNativeSeparators(path)),
                          QStringLiteral("Chyba"));
        // The window stays open after the message, so the user can press the button again and pick
        // another place.
        return;
    }
    accept();
}

bool TForm20::writeFile(const QString& path) {
    const QByteArray bytes = QuestionnaireFile::compose(answers(), m_app.programVersion());
    // Written beside the target and renamed over it at the end, so a failure leaves no
    // half-written file behind and an older file whole.
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        // A short write counts as a failure; cancelling discards the temporary file, and the
        // target is not touched.
        if (file.write(bytes) != bytes.size()) {
            file.cancelWriting();
            return false;
        }
        // commit also reports a failed rename. Once the QSaveFile has opened, its result is final:
        // the direct write below is tried only when opening it failed.
        return file.commit();
    }
    // In a folder where no new file can be made, an existing file that may be written is
    // written in place (QSaveFile's own fallback covers only some of the refusals).
    if (!QFileInfo(path).isFile())
        return false;
    // flush hands Qt's buffer to the system here, so an error such as a full disk reaches the
    // result; the destructor closing the file could not report it.
    QFile direct(path);
    return direct.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           direct.write(bytes) == bytes.size() && direct.flush();
}
