/*
 * Carries an update from the choice of a file to the main menu and turns its outcome into what the
 * user sees. ApplyUpdate() takes the chosen name from form22 and hands it to UpdateApplier, whose
 * progress calls drive form12 and set a flag that showRefusal() reads afterwards. The
 * UpdateOutcome then leads either to a refusal and 1, or to the completion step, a change of
 * windows and 0. The message functions build their texts from the outcome's fields.
 */
#include "update/ApplyUpdate.h"

#include "app/Brindlemar.h"
#include "app/Unit4.h"
#include "itemlist/mordle1.h"
#include "library/Cp1250.h"
#include "update/DirectoryFiles.h"
#include "update/Unit12.h"
#include "update/Unit22.h"
#include "update/Unit8.h"
#include "update/Unit9.h"
#include "update/UpdateApplier.h"

#include <QFile>

namespace {

// Marks an update as running for as long as it is in scope.
class RunningUpdate {
public:
    // The destructor clears the flag on every way out of the scope, early returns and exceptions
    // included, so a refused update does not block the next one. The chooser must outlive this
    // object.
    explicit RunningUpdate(TForm22& chooser) : m_chooser(chooser) {
        m_chooser.setUpdateRunning(true);
    }
    ~RunningUpdate() { m_chooser.setUpdateRunning(false); }
    RunningUpdate(const RunningUpdate&) = delete;
    RunningUpdate& operator=(const RunningUpdate&) = delete;

private:
    TForm22& m_chooser;
};

// The phrases are in the accusative because they finish the CutShort sentence of
// updateRefusalMessage(), after "našla". A new marker needs a case here, or that sentence ends
// with nothing.
QString markerText(UpdateMarker m) {
    switch (m) {
    case UpdateMarker::LeadInEnd:
        return QStringLiteral("značku 0x03 za úvodem souboru");
    case UpdateMarker::TargetVersionEnd:
        return QStringLiteral("značku 0x03 za verzí, pro kterou je aktualizace určena");
    case UpdateMarker::TargetFileNameEnd:
        return QStringLiteral("značku 0x03 za jménem aktualizované knihovny");
    case UpdateMarker::MagicEnd:
        return QStringLiteral("značku 0x03 za úvodem knihovny");
    case UpdateMarker::LibraryVersionEnd:
        return QStringLiteral("značku 0x03 za verzí knihovny");
    case UpdateMarker::IndexEnd:
        return QStringLiteral("značku 0xFE na konci seznamu položek");
    }
    return {};
}

// Gives the %2 of the WriteFailed message, where the system's reason follows in brackets.
QString stepText(WriteStep s) {
    switch (s) {
    case WriteStep::Create:
        return QStringLiteral("nelze vytvořit dočasný soubor pokus.tmp");
    case WriteStep::Write:
        return QStringLiteral("zápis do dočasného souboru pokus.tmp selhal");
    case WriteStep::Sync:
        return QStringLiteral("uložení souboru pokus.tmp na disk selhalo");
    case WriteStep::Close:
        return QStringLiteral("uzavření souboru pokus.tmp selhalo");
    case WriteStep::Replace:
        return QStringLiteral("knihovnu nelze nahradit novou verzí");
    }
    return {};
}

// Opens at most one window. `progressShown` matters for TargetUnreadable alone: without it that
// status goes to form8. The statuses of the last group need a text in updateRefusalMessage(), or
// their box would come up empty.
void showRefusal(Brindlemar& app, const UpdateOutcome& o, bool progressShown) {
    // Once the progress window is up the library was found and checked: a read error in it now
    // is a fault of the disk, and the user needs its reason rather than "cannot be used".
    if (o.status == UpdateStatus::TargetUnreadable && progressShown) {
        app.showMessage(app.form1(), libraryReadFailureMessage(o), QStringLiteral("Chyba"));
        return;
    }
    switch (o.status) {
    case UpdateStatus::Applied:
        return;
    case UpdateStatus::VersionsDiffer:
        app.form9()->setVersions(Cp1250::toQString(o.libraryVersion),
                                 Cp1250::toQString(o.targetVersion));
        app.form9()->exec();
        return;
    case UpdateStatus::NameTooLong:
    case UpdateStatus::FieldTooLong:
    case UpdateStatus::FieldEmpty:
    case UpdateStatus::NotPlainName:
    case UpdateStatus::TargetUnreadable:
        app.form8()->exec();
        return;
    case UpdateStatus::UpdateUnreadable:
    case UpdateStatus::CutShort:
    case UpdateStatus::TargetReadOnly:
    case UpdateStatus::WriteFailed:
    case UpdateStatus::Busy:
        app.showMessage(app.form1(), updateRefusalMessage(o), QStringLiteral("Chyba"));
        return;
    }
}

} // namespace

QString updateRefusalMessage(const UpdateOutcome& o) {
    // The two names come in different encodings: the update's path in that of the file system, the
    // library's name in code page 1250.
    const QString update = QFile::decodeName(QByteArray::fromStdString(o.updateFile));
    const QString library = Cp1250::toQString(o.targetFileName);
    switch (o.status) {
    case UpdateStatus::UpdateUnreadable:
        return QStringLiteral("Aktualizační soubor %1 nelze přečíst (%2). Žádná knihovna se "
                              "nezměnila.")
            .arg(update, QString::fromLocal8Bit(o.reason));
    case UpdateStatus::CutShort:
        // Either file can be the one cut short, and aboutLibrary picks the name. With it set,
        // offset 40 and MagicEnd, the message names the library, byte 40 and the 0x03 mark after
        // the library's opening.
        return QStringLiteral("Soubor %1 končí na bajtu %2 dřív, než v něm aktualizace našla %3. "
                              "Aktualizaci nelze použít; žádná knihovna se nezměnila.")
            .arg(o.aboutLibrary ? library : update)
            .arg(o.offset)
            .arg(markerText(o.marker));
    case UpdateStatus::TargetReadOnly:
        return QStringLiteral("Knihovna %1 je jen pro čtení (%2), a proto se neaktualizovala. "
                              "Knihovna zůstala beze změny.")
            .arg(library, QString::fromLocal8Bit(o.reason));
    case UpdateStatus::WriteFailed:
        return QStringLiteral("Knihovnu %1 se nepodařilo aktualizovat: %2 (%3). Knihovna "
                              "zůstala beze změny.")
            .arg(library, stepText(o.step), QString::fromLocal8Bit(o.reason));
    case UpdateStatus::Busy:
        return QStringLiteral("V této složce právě probíhá jiná aktualizace (v jiném okně "
                              "programu nebo nástrojem vexlib). Zkuste to znovu, až skončí. "
                              "Žádná knihovna se nezměnila.");
    default:
        return {};
    }
}

QString libraryReadFailureMessage(const UpdateOutcome& o) {
    return QStringLiteral("Knihovnu %1 se nepodařilo dočíst: %2 (bajt %3). Knihovna zůstala "
                          "beze změny.")
        .arg(Cp1250::toQString(o.targetFileName), QString::fromLocal8Bit(o.reason))
        .arg(o.offset);
}

QString durabilityWarning(const UpdateOutcome& o) {
    return QStringLiteral("Knihovna %1 je aktualizovaná, ale zápis složky na disk selhal (%2). "
                          "Kdyby teď vypadlo napájení, mohla by se vrátit předchozí verze.")
        .arg(Cp1250::toQString(o.targetFileName), QString::fromLocal8Bit(o.warning));
}

int ApplyUpdate(Brindlemar& app, UpdateFiles* files) {
    TForm22& chooser = *app.form22();
    // exec() below runs an event loop of its own, so this command can be called again while the
    // first call is still inside it. The second call leaves here, before it touches the flag.
    if (chooser.updateRunning())
        return 1;
    // Set before the chooser opens and held until the function returns, so choosing the file
    // counts as part of the running update.
    RunningUpdate running(chooser);
    chooser.exec();
    if (chooser.chosenUpdateFile().isEmpty())
        return 1;

    TForm12& progress = *app.form12();
    DirectoryFiles folder(QFile::encodeName(app.workingDir()).toStdString());
    bool progressShown = false;
    const UpdateOutcome outcome =
        UpdateApplier(files ? *files : folder)
            .apply(QFile::encodeName(chooser.chosenUpdateFile()).toStdString(), [&](int percent) {
                // The report of 25 percent opens the window before the bar first moves. Each
                // report adds a fixed step of 25 whatever its percentage, so the bar follows the
                // number of reports. A refusal before that report leaves progressShown false.
                if (percent == 25) {
                    progress.showProgress();
                    progressShown = true;
                }
                progress.advance(25);
            });
    if (!outcome.applied()) {
        // Runs for every refusal, also one that came before the progress window was shown, and
        // ahead of the refusal's own window.
        progress.abandon();
        showRefusal(app, outcome, progressShown);
        return 1;
    }
    // A warning comes with an update that was applied, so the steps below still run and the result
    // is still 0.
    if (!outcome.warning.empty())
        app.showMessage(app.form1(), durabilityWarning(outcome), QStringLiteral("Upozornění"));
    progress.showCompletion();
    app.form1()->close();
    // AfterUpd() comes before show(), so the menu appears with the catalogue already rescanned.
    app.form4()->AfterUpd();
    app.form4()->show();
    return 0;
}
