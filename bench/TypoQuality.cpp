// typo-quality RTF_FOLDER VEXLIB WORK_FOLDER [SAMPLES]: how often a mistyped word still finds
// what was meant. Packs every RTF document under RTF_FOLDER as one library with `vexlib pack`
// (the program VEXLIB), indexes it as the program does, then takes words of five letters or
// more of its own, makes one slip in each (a letter left out, added, changed, or two
// neighbours swapped, in turn), leaves out the slips that make another word of the library,
// and searches each as the search window does. A mistyped word counts as found when a result
// holds the word meant. Words are drawn alike, and then as often as items hold them.
// Run by hand; nothing of the documents is kept beyond WORK_FOLDER.

#include "BigLibrary.h"
#include "IndexFile.h"
#include "Typos.h"
#include "library/Cp1250.h"
#include "textsearch/ForgivingSearch.h"
#include "textsearch/ResultTexts.h"
#include "textsearch/SearchCache.h"
#include "textsearch/TextFold.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <random>
#include <set>

namespace {

// A name the source form takes without escapes.
std::string plainName(int i, const QString& path) {
    std::string name = "Doc " + std::to_string(i) + " ";
    for (const QChar c : QFileInfo(path).completeBaseName()) {
        const bool plain = c.isLetterOrNumber() && c.unicode() < 0x80;
        name.push_back(plain ? char(c.unicode()) : ' ');
    }
    return name.substr(0, 60);
}

// The document with each byte above ASCII, and each control but line ends and tabs, written as
// RTF writes it escaped (\'hh): the same document, and a text the source form takes whatever
// its code page.
bool writeAscii(const QString& from, const QString& to) {
    QFile in(from), out(to);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly))
        return false;
    QByteArray ascii;
    for (const char c : in.readAll()) {
        const auto b = static_cast<unsigned char>(c);
        const bool plain = (b >= 0x20 && b < 0x80) || c == '\t' || c == '\r' || c == '\n';
        ascii +=
            plain ? QByteArray(1, c) : "\\'" + QByteArray::number(b, 16).rightJustified(2, '0');
    }
    return out.write(ascii) == ascii.size();
}

bool writeSource(const QStringList& documents, const QString& dir) {
    QDir().mkpath(dir + QStringLiteral("/texts"));
    std::string toml = "[library]\nkind = \"library\"\nversion = \"1.0\"\ndate = \"1/2027\"\nname "
                       "= \"Korpus\"\npicture = \"1\"\n";
    std::string texts;
    for (int i = 0; i < documents.size(); ++i) {
        const std::string code = BigLibrary::codeFor(i);
        const QString file = QStringLiteral("texts/%1.rtf").arg(i);
        if (!writeAscii(documents[i], QDir(dir).filePath(file)))
            return false;
        toml +=
            "\n[[entry]]\nname = \"" + plainName(i, documents[i]) + "\"\ncode = \"" + code + "\"\n";
        texts += "\n[[text]]\ncode = \"" + code + "\"\nkind = \"rtf\"\nfile = \"" +
                 file.toStdString() + "\"\n";
    }
    QFile out(QDir(dir).filePath(QStringLiteral("library.toml")));
    const std::string all = toml + texts;
    return out.open(QIODevice::WriteOnly) &&
           out.write(all.data(), qint64(all.size())) == qint64(all.size());
}

// The folded words of a text.
std::set<std::string> wordsOf(const QString& text) {
    std::set<std::string> words;
    std::string word;
    for (const char c : TextFold::foldText(text) + ' ') {
        if (SearchQuery::isWordByte(static_cast<unsigned char>(c))) {
            word.push_back(c);
        } else if (!word.empty()) {
            words.insert(word);
            word.clear();
        }
    }
    return words;
}

struct Tally {
    int tried = 0, found = 0;
    void add(bool ok) {
        ++tried;
        found += ok ? 1 : 0;
    }
    double share() const { return tried ? 100.0 * found / tried : 0; }
};

struct Measure {
    Measure(CatalogueSearch& s, std::set<std::string> words)
        : search(s), vocabulary(std::move(words)) {}

    CatalogueSearch& search;
    std::set<std::string> vocabulary; // every word of the library's, for corrections

    Tally all, corrected, asBeginning;
    std::map<std::string, Tally> bySlip, byLength;
    std::vector<double> correctionMs;
    std::vector<std::string> misses;

    bool holds(const CatalogueSearch::Result& r, const std::string& meant, ResultTexts& texts) {
        const QString both = texts.of(r) + u' ' + Cp1250::toQString(r.found.name);
        return wordsOf(both).count(meant) > 0;
    }

    void one(const std::string& meant, Typos::Slip slip, std::mt19937& rng) {
        const std::string typed = Typos::slipped(meant, slip, rng);
        if (typed.empty() || vocabulary.count(typed))
            return; // another word of the library, not a slip
        const SearchQuery query(QString::fromStdString(typed));
        const auto t0 = std::chrono::steady_clock::now();
        const auto mistyped = search.mistyped(query);
        correctionMs.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                .count());
        const auto answer =
            ForgivingSearch::search(search, query, ForgivingSearch::Words::Forgiven);
        ResultTexts texts(search.libraries());
        const bool ok = std::any_of(answer.results.begin(), answer.results.end(),
                                    [&](const auto& r) { return holds(r, meant, texts); });
        all.add(ok);
        (mistyped.empty() ? asBeginning : corrected).add(ok);
        bySlip[Typos::nameOf(slip)].add(ok);
        byLength[meant.size() < 8 ? "5 to 7 letters" : "8 letters or more"].add(ok);
        if (!ok && misses.size() < 25) {
            const std::string instead =
                answer.correction
                    ? answer.correction->text(QString::fromStdString(typed)).toStdString()
                    : std::string(answer.results.empty() ? "(nothing)" : "(as typed)");
            misses.push_back(typed + " for " + meant + ": " + instead);
        }
    }

    void report(const char* how) const {
        std::printf("\n%s: %d mistyped words, %.1f %% found what was meant\n", how, all.tried,
                    all.share());
        std::printf("  corrected: %d, %.1f %%; searched as a beginning of words: %d, %.1f %%\n",
                    corrected.tried, corrected.share(), asBeginning.tried, asBeginning.share());
        for (const auto& [name, t] : bySlip)
            std::printf("  %s: %d, %.1f %%\n", name.c_str(), t.tried, t.share());
        for (const auto& [name, t] : byLength)
            std::printf("  %s: %d, %.1f %%\n", name.c_str(), t.tried, t.share());
        std::vector<double> ms = correctionMs;
        std::sort(ms.begin(), ms.end());
        if (!ms.empty())
            std::printf("  nearest words of the library for a word: median %.2f ms, worst %.2f "
                        "ms\n",
                        ms[ms.size() / 2], ms.back());
        for (const std::string& m : misses)
            std::printf("  missed: %s\n", m.c_str());
    }
};

// Packs the documents with vexlib, leaving out each one it refuses (the corpus holds some
// broken on purpose).
bool pack(QStringList& documents, const QString& vexlib, const QString& source,
          const QString& library) {
    static const QRegularExpression refused(QStringLiteral("texts/(\\d+)\\.rtf: "));
    for (;;) {
        QDir(source).removeRecursively();
        if (documents.isEmpty() || !writeSource(documents, source)) {
            std::fprintf(stderr, "no documents written to %s\n", qPrintable(source));
            return false;
        }
        QProcess vex;
        vex.start(vexlib, {QStringLiteral("pack"), source, QStringLiteral("-o"), library});
        vex.waitForFinished(-1);
        const QString err = QString::fromUtf8(vex.readAllStandardError());
        if (vex.exitStatus() == QProcess::NormalExit && vex.exitCode() == 0)
            return true;
        const auto match = refused.match(err);
        if (!match.hasMatch()) {
            std::fprintf(stderr, "%s", qPrintable(err));
            return false;
        }
        documents.removeAt(match.captured(1).toInt());
    }
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: typo-quality RTF_FOLDER VEXLIB WORK_FOLDER [SAMPLES]\n");
        return 2;
    }
    const QString work = QString::fromLocal8Bit(argv[3]);
    const int samples = argc > 4 ? std::atoi(argv[4]) : 2000;
    QStringList documents;
    for (QDirIterator it(QString::fromLocal8Bit(argv[1]), {QStringLiteral("*.rtf")}, QDir::Files,
                         QDirIterator::Subdirectories);
         it.hasNext();)
        documents << it.next();
    documents.sort();
    QDir(work).removeRecursively();
    const QString library = work + QStringLiteral("/cheaty.vex");
    const int found = int(documents.size());
    if (!pack(documents, QString::fromLocal8Bit(argv[2]), work + QStringLiteral("/src"), library))
        return 1;
    std::printf("%d documents packed, %d that vexlib refuses left out\n", int(documents.size()),
                found - int(documents.size()));

    const QString cache = work + QStringLiteral("/cache");
    CatalogueSearch search(cache, CatalogueSearch::Builds::AtNormalPriority);
    search.setLibraries({{QFileInfo(library).absoluteFilePath(), QStringLiteral("Korpus")}});
    search.start();
    search.waitUntilSettled();
    if (search.readiness(0) != CatalogueSearch::Readiness::Ready) {
        std::fprintf(stderr, "the library could not be indexed\n");
        return 1;
    }
    const IndexFile index(SearchCache::fileFor(cache, QFileInfo(library).absoluteFilePath()));
    std::set<std::string> vocabulary;
    for (const std::string& w : index.column("SELECT word FROM spelling ORDER BY id"))
        vocabulary.insert(w);
    Measure alike(search, vocabulary), often(search, vocabulary);
    const auto words =
        index.column("SELECT word FROM spelling WHERE length(word) >= 5 ORDER BY id");
    const auto items =
        index.column("SELECT items FROM spelling WHERE length(word) >= 5 ORDER BY id");
    std::printf("%zu words of the library, %zu of five letters or more\n", vocabulary.size(),
                words.size());
    if (words.empty())
        return 1;

    std::mt19937 rng(32);
    std::vector<double> weights;
    for (const std::string& n : items)
        weights.push_back(std::atof(n.c_str()));
    std::discrete_distribution<std::size_t> byItems(weights.begin(), weights.end());
    for (int i = 0; i < samples; ++i) {
        const auto slip = Typos::AllSlips[std::size_t(i) % std::size(Typos::AllSlips)];
        alike.one(words[rng() % words.size()], slip, rng);
        often.one(words[byItems(rng)], slip, rng);
    }
    alike.report("words drawn alike");
    often.report("words drawn as often as items hold them");
    return 0;
}
