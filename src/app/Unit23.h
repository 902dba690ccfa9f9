#pragma once

// The start-up picture window: created with the others and kept hidden; closed at the end of
// start-up and again when the run ends.

#include <QWidget>

class Brindlemar;
class PictureImage;
class QPushButton;

class TForm23 : public QWidget {
    Q_OBJECT
public:
    explicit TForm23(Brindlemar& app);

private:
    PictureImage* Image1 = nullptr;
    QPushButton* Button1 = nullptr;
};
