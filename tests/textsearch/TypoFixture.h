#pragma once

// Czech cheat texts of our own for the correction of mistyped words: words with and without
// accents, a word and the longer words it begins, neighbours one slip apart, names and texts.

#include "SearchFixture.h"

namespace typofixture {

inline fixture::Library library() {
    using searchfixture::plain;
    fixture::Library lib;
    lib.entry("Hrad v mlze", "A001")
        .entry("Dračí doupě", "A002")
        .entry("Lesní stezka", "A003")
        .entry("Příšerný sen", "A004")
        .entry("Tajné dveře", "A005")
        .entry("Kamenný most", "A006")
        .entry("Ovládání", "A007");
    lib.text("A001", plain("Stiskni klávesu F2 a napiš heslo KOUZLO. Poklad leží za tajnými "
                           "dveřmi ve sklepě.")
                         .c_str())
        .text("A002", plain("Nesmrtelnost: během hry zadej kód IDDQD. Do pokladnice vedou "
                            "dveře, otevře je zlatý klíč.")
                          .c_str())
        .text("A003", plain("Na klávesnici stiskni Ctrl+Z pro nekonečné životy. Truhla s "
                            "lektvarem je u studny.")
                          .c_str())
        .text("A004", plain("Příšera v jeskyni hlídá meč a brnění. Kouzelník prodává lektvar "
                            "síly.")
                          .c_str())
        .text("A005", plain("Za obrazem jsou tajné dveře, za nimi zbraně a poklad.").c_str())
        .text("A006", plain("Most hlídá troll; zaplať mu mincí, nebo ho poraz mečem.").c_str())
        .text("A007", plain("Klávesnice: šipky chodí, mezerník skáče, myš míří.").c_str());
    return lib;
}

} // namespace typofixture
