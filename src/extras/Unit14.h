#pragma once

// A hidden window opened by a secret keyword: fire and the machine's memory.

#include "app/FormDialog.h"

#include <cstdint>
#include <optional>

class Animation;
class Brindlemar;
class QLabel;

class TForm14 : public FormDialog {
    Q_OBJECT
public:
    explicit TForm14(Brindlemar& app);

    // The creation step: the window takes the screen's size, the pictures their places, and
    // the memory text is written (left empty when the memory is not known).
    void FormCreate(QSize screen, std::optional<std::uint64_t> memoryKilobytes);

    Animation* image(int n) const; // Image1, Image2, Image3
    QLabel* label(int n) const;    // Label1 (the shadow), Label2

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static bool isClosingKey(const QKeyEvent& event);
    Animation* addImage(const char* name, const char* animation, QSize size);
    void followPointer(QPoint at);

    Brindlemar& m_app;
    Animation* Image1 = nullptr;
    Animation* Image2 = nullptr;
    Animation* Image3 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
};
