#pragma once

// The main menu: the category list, the application's main window.

#include <QWidget>
#include <memory>

class Animation;
class Brindlemar;
class FlatTextButton;
class FullScreenDisplay;
class LinkLabel;
class PictureImage;
class PicturePanel;
class QLabel;
class QListWidget;
class SkinFrame;

class TForm4 : public QWidget {
    Q_OBJECT
public:
    // The makers' web site, shown by the link labels here and in the error windows.
    static const QString MakersAddress;
    static const QString NoMemoryMessage;
    static inline const QString MakersCaption = QStringLiteral("vantrel.example");

    explicit TForm4(Brindlemar& app);
    ~TForm4() override;

    PicturePanel* backPanel() const { return LMDBackPanel1; }
    QListWidget* categoryList() const { return ListBox1; }
    SkinFrame* skinFrame() const { return SeSkinForm1; }
    // The display objects of a full-screen run; null in a windowed one.
    const FullScreenDisplay* fullScreenDisplay() const { return m_display.get(); }

    // Rescans the catalogue after an update has rewritten a library.
    void AfterUpd();
    void ListBox1DblClick();
    // Ctrl+Shift+F: the full-text search over every library.
    void OpenTextSearch();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void closeStartUpPicture();
    void buildControls();
    void fillCategoryList();
    void FormCreate();
    void FormPaint();
    bool FormClose();
    bool ListBox1KeyPress(QKeyEvent* event);
    void EnterFullScreen();
    void applyScheme();
    void colourListBackground();

    Brindlemar& m_app;
    bool m_firstPaint = true;
    std::unique_ptr<FullScreenDisplay> m_display;

    PicturePanel* LMDBackPanel1 = nullptr;
    PictureImage* F4Image = nullptr;
    PictureImage* Image3 = nullptr;
    Animation* Animate2 = nullptr;
    QListWidget* ListBox1 = nullptr;
    FlatTextButton* LMDSpeedButton1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    LinkLabel* HyperLink1 = nullptr;
    LinkLabel* HyperLink2 = nullptr;
    SkinFrame* SeSkinForm1 = nullptr;
};
