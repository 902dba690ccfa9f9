#pragma once

// The item list of the open library: coloured entries, quick search, and the commands.

#include <QWidget>

class Brindlemar;
class ItemListModel;
class PictureButton;
class PictureImage;
class PicturePanel;
class QLabel;
class QLineEdit;
class QListView;
class ScrollingText;
class SkinFrame;

class TForm1 : public QWidget {
    Q_OBJECT
public:
    // The secret words of the quick-search box, by what they open.
    static const QStringList PictureKeywords; // Image2 over the back button
    static const QStringList FireKeywords;    // TForm14
    static const QStringList GhostKeywords;   // TForm15

    explicit TForm1(Brindlemar& app);
    ~TForm1() override;

    PicturePanel* backPanel() const { return LMDBackPanel1; }
    QListView* itemList() const { return ListBox1; }
    QLineEdit* quickSearch() const { return Edit1; }
    ItemListModel* model() const { return m_model; }
    // The open library's favourites drawn with their stars.
    void showFavourites();

    // Shows the scrolling news line and sets it moving.
    void startNews();
    // Label9 and Label10: the open library's name and version, and its item count.
    void setLibraryLabels(const QString& nameAndVersion, int itemTotal);
    void setStatus(const QString& text);
    QString status() const;

    // The selected entry, or -1 when none is.
    int selectedIndex() const;
    void selectIndex(int i);
    // After the index behind the list has been rebuilt: no entry is selected.
    void indexReplaced();

    void leaveItemList();
    void OpenFindDialog();
    // Ctrl+Shift+F: the full-text search window; an item chosen there opens at its first hit.
    void OpenTextSearch();
    void LMDMMButton6Click();
    void Label11Click();
    void ListBox1DblClick();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    static bool focusMovedWithinWindow(const QEvent* event);

private:
    void buildControls();
    void buildLabels();
    void buildButtons();
    void hookHoverHandlers();
    bool takesLinkHoverAway(const QObject* watched) const;
    void applyScheme();
    void FormPaint();
    void Edit1Change(const QString& text);
    bool Edit1KeyDown(QKeyEvent* event);
    bool ListBox1KeyDown(QKeyEvent* event);
    bool actOnKeyword(const QString& text);
    void LMDLImage3MouseDown(const QPoint& pos, Qt::MouseButtons held);
    void showSelectedItem();

    Brindlemar& m_app;
    ItemListModel* m_model = nullptr;
    bool hiddenPictureArmed = false;
    bool m_leaving = false;
    QList<QWidget*> m_linkPlainOver; // a mouse move over one gives Label11 its plain look

    PicturePanel* LMDBackPanel1 = nullptr;
    QListView* ListBox1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    PictureButton* LMDMMButton1 = nullptr;
    PictureButton* LMDMMButton2 = nullptr;
    PictureButton* LMDMMButton3 = nullptr;
    PictureButton* LMDMMButton4 = nullptr;
    PictureButton* LMDMMButton5 = nullptr;
    PictureButton* LMDMMButton6 = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Label8 = nullptr;
    QLabel* Label9 = nullptr;
    QLabel* Label10 = nullptr;
    QLabel* Label11 = nullptr;
    QLabel* Label1 = nullptr;
    ScrollingText* LMDScrollText1 = nullptr;
    QLabel* rok = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    PictureImage* LMDLImage3 = nullptr;
    PictureImage* LMDLImage4 = nullptr;
    PictureImage* LMDLImage5 = nullptr;
    PictureImage* LMDLImage6 = nullptr;
    PictureImage* LMDLImage7 = nullptr;
    PictureImage* LMDLImage1 = nullptr;
    PictureImage* LMDLImage2 = nullptr;
    PictureImage* Image2 = nullptr;
    SkinFrame* SeSkinForm1 = nullptr;
};
