/*
 * Builds libraries in memory as entries paired with bodies by a shared code, then serialises each
 * and writes it to disk in one go. Varied texts come from one word table shared by all such
 * libraries and a random generator seeded per library, so a seed fixes every byte the texts are
 * made of. The uniform library and the help library use no randomness. The search set is written
 * by two threads, which share the word table read-only.
 */
#include "BigLibrary.h"

#include "library/Cp1250.h"
#include "library/LibraryWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <random>
#include <thread>

namespace BigLibrary {

namespace {

constexpr std::size_t kTextBytes = 1000;

// One in a hundred is a top item, one hidden, ten new, five supplemented, five jump entries.
char flagFor(int i) {
    // The flag depends on the last two digits alone: item 117 gives 17, past the supplemented
    // range 12 to 16, so it is a jump entry.
    const int k = i % 100;
    if (k == 0)
        return 'T';
    if (k == 1)
        return 'N';
    if (k < 12)
        return '*';
    if (k < 17)
        return '+';
    if (k < 22)
        return '!';
    return ' ';
}

// An existing file is overwritten. A failed generation is reported on stderr and leaves the path
// untouched, as the file is opened only afterwards; a short write also counts as failure.
bool writeFile(const QString& path, const LibrarySource& src) {
    auto bytes = writeLibrary(src);
    if (!bytes) {
        std::fprintf(stderr, "cannot generate: %s\n", bytes.error().message.c_str());
        return false;
    }
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes.value()) == bytes.value().size();
}

LibrarySource helpLibrary() {
    LibrarySource h;
    h.libraryVersion = "1.0";
    h.libraryName = "Texty";
    for (int i = 0; i < 20; ++i) {
        // The first of the four characters gives way to "R", so article 0 is RAAA and article 19
        // is RAAU. Item codes cannot clash with these, as their alphabet lacks that letter.
        const std::string code = "R" + codeFor(i).substr(1);
        h.entries.push_back({"- Help article " + std::to_string(i), code, ' '});
        h.body.push_back({false, code, std::string(2000, 'h')});
    }
    return h;
}

// The result is dereferenced unchecked, so pass only text that Windows-1250 can hold.
std::string cp1250(const char* utf8) {
    return *Cp1250::fromUtf8(utf8);
}

// The words of the varied texts, most frequent first, then made-up words (always the same), each
// drawn as often as its rank in prose makes it (Zipf's law).
class Vocabulary {
public:
    Vocabulary() {
        static const char* const common[] = {
            "a",       "se",      "na",       "v",        "je",           "hry",      "do",
            "to",      "pro",     "kód",      "stiskni",  "zadej",        "hra",      "životy",
            "peníze",  "hráč",    "klávesu",  "napiš",    "level",        "zbraně",   "nekonečné",
            "munice",  "během",   "konzole",  "kolo",     "nesmrtelnost", "mise",     "postava",
            "body",    "energie", "cheat",    "menu",     "tajný",        "bonus",    "auto",
            "mapa",    "svět",    "boss",     "zbraň",    "heslo",        "hlavní",   "další",
            "všechny", "získáš",  "dostaneš", "otevře",   "poklad",       "klíč",     "dveře",
            "zdraví",  "brnění",  "kouzlo",   "nepřítel", "nepřátelé",    "rychlost", "čas",
            "skóre",   "příběh",  "konec",    "začátek"};
        static const char* const consonants[] = {"b", "c", "č", "d", "h", "j", "k", "l", "m", "n",
                                                 "p", "r", "ř", "s", "š", "t", "v", "z", "ž"};
        // No "ú": an item text cannot hold it.
        static const char* const vowels[] = {"a", "á", "e", "é", "i", "í", "o", "u", "ů", "y"};
        for (const char* w : common)
            m_words.push_back(cp1250(w));
        m_common = m_words.size();
        // The engine's sequence is fixed by the C++ standard, while the standard distributions may
        // differ between libraries; hence the plain remainders here.
        std::mt19937 rng(1);
        for (int i = 0; i < kMadeUp; ++i) {
            std::string word;
            // Two to four consonant and vowel pairs, with a closing consonant on every third word
            // or so. Repeats are not removed: a word made twice is drawn with the weight of both
            // ranks.
            for (unsigned s = 2 + rng() % 3; s > 0; --s) {
                word += cp1250(consonants[rng() % std::size(consonants)]);
                word += cp1250(vowels[rng() % std::size(vowels)]);
            }
            if (rng() % 3 == 0)
                word += cp1250(consonants[rng() % std::size(consonants)]);
            m_words.push_back(word);
        }
        // Replaces a made-up word, so the table keeps its size and the common words their ranks.
        m_words[kRareRank] = RareWord;
        double sum = 0;
        // Running sums of 1/rank: 1, 1.5, 1.833 and so on. They must follow the order of m_words,
        // which may not change afterwards.
        for (std::size_t r = 0; r < m_words.size(); ++r)
            m_cumulative.push_back(sum += 1.0 / double(r + 1));
    }

    const std::string& draw(std::mt19937_64& rng) const {
        // The top 53 bits make an even fraction from 0 up to but not including 1, scaled to the
        // total weight. The first sum above it picks the word: 1.2 passes 1 but not 1.5, giving
        // index 1, "se". The min below keeps the index valid should rounding reach the total.
        const double u = double(rng() >> 11) * 0x1p-53 * m_cumulative.back();
        const auto at = std::upper_bound(m_cumulative.begin(), m_cumulative.end(), u);
        return m_words[std::min(std::size_t(at - m_cumulative.begin()), m_words.size() - 1)];
    }

    // A made-up word in capitals, as cheat codes are typed.
    std::string code(std::mt19937_64& rng) const {
        std::string w = m_words[m_common + rng() % (m_words.size() - m_common)];
        for (char& c : w) {
            // Only ASCII letters are raised; accented Windows-1250 bytes stay as they are.
            if (c >= 'a' && c <= 'z')
                c = char(c - 'a' + 'A');
        }
        return w;
    }

private:
    static constexpr int kMadeUp = 40000;
    // About sixty items of each library hold the word of this rank.
    static constexpr std::size_t kRareRank = 20000;
    std::vector<std::string> m_words;
    std::size_t m_common = 0;
    std::vector<double> m_cumulative;
};

// Sentences of cheat texts: a key to press and a code to type, a code for something, prose.
std::string variedText(std::mt19937_64& rng, const Vocabulary& words) {
    static const std::string during = cp1250("Během hry stiskni F");
    static const std::string type = cp1250(" a napiš ");
    static const std::string enter = cp1250("Zadej kód ");
    // A lower bound of 600 to 1400 bytes, 1000 on average; the last sentence may run past it.
    const std::size_t size = 600 + rng() % 801;
    // Appended one draw at a time: the order of operands is not fixed, the texts must be.
    std::string text = words.draw(rng);
    text += ' ';
    text += words.draw(rng);
    text += "\r\n";
    while (text.size() < size) {
        // One sentence in ten names a key, one gives a code, and eight are prose of 4 to 14 words.
        const auto kind = rng() % 10;
        if (kind == 0) {
            text += during + std::to_string(rng() % 12 + 1) + type;
            text += words.code(rng) + "\\par ";
        } else if (kind == 1) {
            text += enter + words.code(rng) + " pro ";
            text += words.draw(rng) + ' ';
            text += words.draw(rng) + "\\par ";
        } else {
            for (auto n = 4 + rng() % 11; n > 0; --n)
                text += words.draw(rng) + (n > 1 ? " " : ". ");
            if (rng() % 3 == 0)
                text += "\\par ";
        }
    }
    return text;
}

LibrarySource variedLibrary(int items, unsigned seed) {
    // Built once, on first use; C++ makes a second thread wait for it. Later calls only read it,
    // so no lock is needed.
    static const Vocabulary words;
    // Items draw from this in turn, so adding or moving one draw changes everything after it,
    // while a smaller item count gives the same leading items.
    std::mt19937_64 rng(seed);
    LibrarySource s;
    s.libraryVersion = "1.30";
    s.libraryName = "Cheaty";
    s.entries.reserve(std::size_t(items));
    s.body.reserve(std::size_t(items));
    for (int i = 0; i < items; ++i) {
        const std::string code = codeFor(i);
        std::string name = "Game number " + std::to_string(i) + " - ";
        name += words.draw(rng) + ' ';
        name += words.draw(rng);
        s.entries.push_back({name, code, flagFor(i)});
        s.body.push_back({false, code, variedText(rng, words)});
    }
    return s;
}

LibrarySource itemLibrary(int items) {
    LibrarySource s;
    s.libraryVersion = "1.30";
    s.libraryName = "Cheaty";
    s.entries.reserve(std::size_t(items));
    s.body.reserve(std::size_t(items));
    std::string filler = "Heading of the item\r\n~~~~~";
    for (std::size_t k = 0; filler.size() < kTextBytes; ++k)
        filler += "Cheat: press F" + std::to_string(k % 12 + 1) + " and type IDKFA\\par ";
    // Cuts the last phrase wherever it falls, so that each text is exactly kTextBytes long.
    filler.resize(kTextBytes);
    for (int i = 0; i < items; ++i) {
        const std::string code = codeFor(i);
        s.entries.push_back(
            {"Game number " + std::to_string(i) + " - the adventure", code, flagFor(i)});
        s.body.push_back({false, code, filler});
    }
    return s;
}

} // namespace

// Writes i in base 35, last character lowest: 36 gives AABB. Needs i of zero or more; codes repeat
// from 35^4 = 1,500,625 on.
std::string codeFor(int i) {
    const char* alphabet = "ABCDEFGHIJKLMNOPQSTUVWXYZ0123456789";
    std::string code(4, 'A');
    for (int k = 3; k >= 0; --k) {
        code[std::size_t(k)] = alphabet[i % 35];
        i /= 35;
    }
    return code;
}

bool writeItemLibrary(const QString& path, int items, unsigned seed) {
    return writeFile(path, seed == 0 ? itemLibrary(items) : variedLibrary(items, seed));
}

// Only a file's existence is checked, so after a change to the generator the old files must be
// deleted to get new texts.
bool writeSearchLibraries(const QString& dir) {
    const QString help = QDir(dir).filePath(QStringLiteral("texty.vex"));
    std::atomic<bool> ok = QFileInfo::exists(help) || writeFile(help, helpLibrary());
    std::vector<std::thread> writers;
    for (unsigned half = 0; half < 2; ++half) {
        // One thread takes files 0 and 2, the other 1 and 3. The half is captured by value because
        // the loop moves on while the thread runs.
        writers.emplace_back([&, half] {
            for (unsigned i = half; i < std::size(SearchFiles); i += 2) {
                const QString path = QDir(dir).filePath(QString::fromLatin1(SearchFiles[i]));
                if (!QFileInfo::exists(path) && !writeItemLibrary(path, kItems, i + 1))
                    ok = false;
            }
        });
    }
    // Both must end before ok is read and before the locals they refer to go.
    for (std::thread& t : writers)
        t.join();
    return ok;
}

// Unlike the search set, both files are written anew each time; the second is not tried if the
// first fails.
bool writeTo(const QString& dir, int items) {
    return writeFile(QDir(dir).filePath(QStringLiteral("texty.vex")), helpLibrary()) &&
           writeFile(QDir(dir).filePath(QStringLiteral("cheaty.vex")), itemLibrary(items));
}

} // namespace BigLibrary
