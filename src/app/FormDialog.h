#pragma once

#include <QDialog>

class ImageList;
class PicturePanel;

// A window of the program that is shown modally: fixed client size, its caption, a plain
// colour, optionally a back panel with a picture of the shared list, and where it opens.
class FormDialog : public QDialog {
    Q_OBJECT
public:
    enum class Placement { OverOwner, OverScreen };

    FormDialog(const QString& objectName, const QString& caption, QSize clientSize,
               const QColor& colour);

    // A 640 × 480 back panel at `at`, showing picture 1 until a background is applied.
    PicturePanel* addBackPanel(ImageList& pictures, QPoint at = {0, 0});
    PicturePanel* backPanel() const { return m_backPanel; }

    // Centre over this window (or the screen) each time the window is shown.
    void setPlacement(Placement placement, QWidget* owner);
    // A title bar with no buttons at all: the dialog closes by its own buttons and Esc.
    void removeBorderIcons();

protected:
    void showEvent(QShowEvent* event) override;

private:
    PicturePanel* m_backPanel = nullptr;
    Placement m_placement = Placement::OverScreen;
    QWidget* m_owner = nullptr;
};
