/*
 * Carries preferences between an IniDocument and the plain AppSettings struct, passing accented
 * section and key names through code page 1250 so that reading and writing look up the same bytes.
 */
#include "app/AppSettings.h"

#include "inifile/IniDocument.h"
#include "library/Cp1250.h"
#include "richtext/ZoomSteps.h"

#include <string>

namespace {

// Section and key names as the file stores them: code page 1250 bytes.
std::string cp(const char* utf8) {
    // Text the code page cannot hold becomes an empty name, so pass only literals it can
    // represent.
    return Cp1250::fromUtf8(utf8).value_or(std::string());
}

} // namespace

AppSettings AppSettings::readFrom(const IniDocument& ini) {
    const std::string section = cp("Nastavení");
    AppSettings s;
    // Any number is kept here; Brindlemar::backgroundPicture maps those outside 1 to 5 to picture
    // 0.
    s.backgroundIndex = ini.readInt(section, cp("Pozadí"), 1);
    s.showHints = ini.readInt(section, cp("Nápověda"), 1);
    s.infoBar = ini.readInt(section, "Infobar", 1);
    s.autoScroll = ini.readInt(section, "Scrolling", 0);
    s.fullScreen = ini.readInt(section, "Fullscreen", 0);
    s.skinFile = Cp1250::toQString(ini.readString(section, "Skin"));
    s.readOnChoice = ini.readInt(section, "Read", 1);
    s.textZoom = ZoomSteps::nearest(ini.readInt(section, cp("Zvětšení"), ZoomSteps::Normal));
    // Only this copy is written back, so without it an untouched full-screen mode would be saved
    // as 0.
    s.fullScreenNextStart = s.fullScreen;
    return s;
}

void AppSettings::writeTo(IniDocument& ini) const {
    const std::string section = cp("Nastavení");
    ini.setValue(section, cp("Pozadí"), std::to_string(backgroundIndex));
    ini.setValue(section, cp("Nápověda"), std::to_string(showHints));
    ini.setValue(section, "Fullscreen", std::to_string(fullScreenNextStart));
    // A name the code page can't hold is kept as UTF-8 rather than lost.
    ini.setValue(section, "Skin", Cp1250::fromQString(skinFile).value_or(skinFile.toStdString()));
    // Testing for the key too lets a return to 100 replace a stored zoom, which would otherwise
    // come back at the next start.
    if (textZoom != ZoomSteps::Normal || ini.value(section, cp("Zvětšení")))
        ini.setValue(section, cp("Zvětšení"), std::to_string(textZoom));
}
