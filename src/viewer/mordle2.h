#pragma once

// The item viewer: one item as formatted text with its title and information bar.

#include "richtext/TextStyleSheet.h"
#include "textsearch/SearchQuery.h"
#include "textsearch/TextHits.h"
#include "viewer/ItemRenderer.h"

#include <QTimer>
#include <QWidget>
#include <optional>

class Brindlemar;
class FindTextDialog;
class PictureButton;
class PictureImage;
class PicturePanel;
class QFrame;
class QLabel;
class RichPrint;
class LibraryText;
class RichView;
class SkinFrame;

class TForm2 : public QWidget {
    Q_OBJECT
public:
    explicit TForm2(Brindlemar& app);
    ~TForm2() override;

    PicturePanel* backPanel() const { return LMDBackPanel1; }
    RichView* textView() const { return RichView1; }
    FindTextDialog* findDialog() const { return fd2; }
    QLabel* titleLabel() const { return Label1; }
    // Previous, Next and Random are offered only in the jokes category.
    void setSteppingButtonsVisible(bool visible);
    bool steppingButtonsVisible() const;

    void scrollTextToTop();
    // Shows the entry selected in the item list (the first one when none is).
    void ShowSelectedItem();
    // 0 when the text was rendered, 1 when its code is not in the text.
    int RenderLibraryItem(const std::string& code);
    int RenderHelpText(const std::string& code);
    void HideInfoBar();
    // After an item was opened from the full-text search: its hits of the query, the first one
    // selected and scrolled into view; F3 goes on to the next.
    void showTextHits(const SearchQuery& query);
    void nextTextHit();
    // Ctrl+D: the item shown becomes a favourite, or stops being one; a note says which.
    void toggleFavourite();
    // The item and help texts' size in percent, kept in the settings; a note says it.
    void setTextZoom(int percent);
    // A short note in the information bar's place, for a moment.
    void showNote(const QString& text);
    QString note() const;
    // While set, RenderHelpText fills the help window instead of this one.
    void setHelpTarget(int target) { helpTarget = target; }

    const std::string& currentItemCode() const { return m_currentItemCode; }
    const ItemRenderer::ItemInfo& itemInfo() const { return m_info; }

    void Tisk();
    void backToList();
    void followLink(const QString& linkText);
    void LMDMMButton1Click() { backToList(); }
    void LMDMMButton2Click();
    void LMDMMButton3Click();
    void LMDMMButton4Click();
    void LMDMMButton5Click();
    void LMDMMButton6Click();
    void LMDMMButton7Click();
    void Label3Click();
    void Label5Click();
    void tmrTimer();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void buildInfoBar();
    void buildButtons();
    void applyScheme();
    int renderInto(RichView* view, const LibraryText& text, const std::string& code);
    void fillInfoBar();
    bool scanLinks(RichView* view);
    void stepTo(int index);
    void RichView1KeyPress(QChar ch);
    void LMDLImage2MouseDown(const QPoint& pos, Qt::MouseButton button);
    void underlineInfoLinks(QLabel* over);
    void fd2Find();
    void FormatForPrinting();
    void restoreAfterPrinting();
    void showHelp(const QString& title, const std::string& code);

    Brindlemar& m_app;
    std::string m_currentItemCode;
    ItemRenderer::ItemInfo m_info;
    int helpTarget = 0;
    QTimer tmr;

    PicturePanel* LMDBackPanel1 = nullptr;
    PictureImage* LMDLImage1 = nullptr;
    QLabel* Label1 = nullptr;
    QFrame* Shape1 = nullptr;
    RichView* RichView1 = nullptr;
    PictureImage* LMDLImage2 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Label8 = nullptr;
    QLabel* Label9 = nullptr; // the note
    QTimer m_noteShown;
    PictureButton* LMDMMButton1 = nullptr;
    PictureButton* LMDMMButton2 = nullptr;
    PictureButton* LMDMMButton3 = nullptr;
    PictureButton* LMDMMButton4 = nullptr;
    PictureButton* LMDMMButton5 = nullptr;
    PictureButton* LMDMMButton6 = nullptr;
    PictureButton* LMDMMButton7 = nullptr;
    FindTextDialog* fd2 = nullptr;
    SkinFrame* SeSkinForm1 = nullptr;
    std::unique_ptr<RichPrint> RVPrint1;
    std::optional<TextStyleSheet> m_stylesBeforePrinting;
    std::vector<TextHit> m_textHits; // of the item shown, when it came from the text search
};
