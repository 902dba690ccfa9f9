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

    // Reads the seven keys of section "Nastavení" in their order, each with its default.
    static AppSettings readFrom(const IniDocument& ini);
    // Writes the four keys that persist: Pozadí, Nápověda, Fullscreen (from the next-start
    // value) and Skin; every other line of the file stays as it was.
    void writeTo(IniDocument& ini) const;
};
