#pragma once

// A small library of our own for the full-text search: accents and case both ways, words split
// by formatting and by line ends in the source, a table, a hidden item, jump entries, a text an
// update replaced, and help texts that must stay out of the search.

#include "support/LibraryFixture.h"

#include <string>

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

} // namespace searchfixture
