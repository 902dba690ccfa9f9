#pragma once

#include <QString>

class IniDocument;

// The user's preferences, read once at start-up and partly written back at the end of the run.
struct AppSettings {
    int backgroundIndex = 1;
    int showHints = 1;
    int infoBar = 1;
    int autoScroll = 0;
    int fullScreen = 0;          // the mode of this run; never changes after start-up
    int fullScreenNextStart = 0; // what the next run will use
    QString skinFile;            // empty: no skin
    int readOnChoice = 1;
    // The item and help texts' size in percent (TextZoom's steps); older files lack the key.
    int textZoom = 100;

    // Reads the seven keys of section "Nastavení" in their order, each with its default, then
    // the text size, "Zvětšení".
    static AppSettings readFrom(const IniDocument& ini);
    // Writes the four keys that persist: Pozadí, Nápověda, Fullscreen (from the next-start
    // value) and Skin; then Zvětšení, when the text size is not 100 % or the file has the key
    // already. Every other line of the file stays as it was.
    void writeTo(IniDocument& ini) const;
};
