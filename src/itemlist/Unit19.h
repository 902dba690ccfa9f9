#pragma once

// Statistics of the open library: items, new, supplemented and jump entries, as loaded.

#include "app/FormDialog.h"

#include <array>

class Brindlemar;
class FlatTextButton;
class ShadowLabel;

class TForm19 : public FormDialog {
    Q_OBJECT
public:
    explicit TForm19(Brindlemar& app);

    // Writes the four figures and shows the window modally.
    void showFigures();
    // The figure labels, in row order: total, new, supplemented, jump entries.
    ShadowLabel* figure(int row) const { return m_figures[std::size_t(row)]; }

private:
    void applyScheme();

    Brindlemar& m_app;
    std::array<ShadowLabel*, 4> m_figures{};
    FlatTextButton* LMDSpeedButton1 = nullptr;
};
