#include "appearance/FontSubstitutions.h"

#include <QApplication>
#include <QLabel>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    FontSubstitutions::install();
    QLabel label(QStringLiteral("Brindlemar"));
    label.show();
    return app.exec();
}
