#pragma once

// A small library of our own for the full-text search: accents and case both ways, words split
// by formatting and by line ends in the source, a table, a hidden item, jump entries, a text an
// update replaced, and help texts that must stay out of the search.

#include "support/LibraryFixture.h"

#include <chrono>
#include <functional>
#include <string>
#include <thread>

namespace searchfixture {

// A plain item: its heading line, then the fragment the viewer wraps.
inline std::string plain(const std::string& body) {
    return "Nadpis položky\r\n~~~~~" + body;
}

inline fixture::Library help() {
    fixture::Library h;
    h.entry("- Nápověda", "R001").text("R001", "{\\rtf1\\ansi\\ansicpg1250 životy v nápovědě}");
    return h;
}

inline fixture::Library library() {
    fixture::Library lib;
    lib.entry("Doom", "D001")
        .entry("Doom II (viz Doom)", "D001", '!')
        .entry("Hexen", "H001", '*')
        .entry("Tajné", "S001", 'N')
        .entry("Quake", "Q001", '+')
        .entry("Top tip", "T001", 'T')
        .entry("Klíče", "K001")
        .entry("Skryté", "J001", 'N')
        .entry("Skok na skryté", "J001", '!')
        .entry("Hesla", "P001")
        .entry("Duke", "D002");
    lib.text("D002", plain("nový text s bonusy\\par").c_str())
        .separator()
        .text("D001",
              plain("Zadej kód iddqd pro nesmrtelnost a idkfa pro zbraně.\\par Životy navíc.")
                  .c_str())
        .text("H001", "{\\rtf1\\ansi\\ansicpg1250{\\colortbl;\\red255\\green0\\blue0;}"
                      "ne{\\cf1 smr}telnost a \\'9eivoty}")
        .text("S001", plain("skryté tajemství").c_str())
        .text("Q001", plain("nekonečná mu\r\nnice; červený klíč je ve sklepě").c_str())
        .text("T001", "{\\rtf1\\ansi\\ansicpg1250 Nekonečné ŽIVOTY: napište IDDQD}")
        .text("K001", plain("KLÍČ je schovaný.\\par Červený drak hlídá.").c_str())
        .text("J001", plain("text jenskokem").c_str())
        .text("P001", "{\\rtf1\\ansi\\ansicpg1250 \\trowd\\cellx2000\\cellx4000\\intbl "
                      "Úroveň 3\\cell heslo XYZZY\\cell\\row\\pard konec}")
        .text("D002", plain("starý text s tajnostmi").c_str());
    return lib;
}

// Many items, each with words of its own (an index of a few megabytes for a few thousand): the
// first holds "prvni" too, the last "posledni".
inline fixture::Library wordy(int items) {
    fixture::Library lib;
    std::vector<std::string> codes;
    for (int i = 0; i < items; ++i) {
        std::string code = "W";
        for (int v = i, k = 0; k < 3; ++k, v /= 36)
            code += "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"[v % 36];
        codes.push_back(code);
        lib.entry(("Hra " + std::to_string(i)).c_str(), code.c_str());
    }
    for (int i = 0; i < items; ++i) {
        std::string text;
        for (int w = 0; w < 40; ++w)
            text += "slovo" + std::to_string(i * 40 + w) + " ";
        if (i == 0)
            text += "prvni ";
        if (i == items - 1)
            text += "posledni";
        lib.text(codes[std::size_t(i)].c_str(), plain(text).c_str());
    }
    return lib;
}

// Polled until true, for a minute at most; false when it never was.
inline bool eventually(const std::function<bool()>& done) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!done()) {
        if (std::chrono::steady_clock::now() > giveUp)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

} // namespace searchfixture
