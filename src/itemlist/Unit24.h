#pragma once

// The full-text search window: words typed, the items whose texts hold them listed as they are
// found, one of them opened in the viewer at its first hit.

#include "app/FormDialog.h"
#include "textsearch/ListMatches.h"
#include "textsearch/TextQuery.h"

#include <QTimer>
#include <memory>

class Brindlemar;
class FlatTextButton;
class QLabel;
class QLineEdit;
class QListView;
class ShadowLabel;
class TextIndex;
class TextSearchModel;

class TForm24 : public FormDialog {
    Q_OBJECT
public:
    explicit TForm24(Brindlemar& app);
    ~TForm24() override;

    QLineEdit* queryEdit() const { return Edit1; }
    QListView* resultList() const { return ListBox1; }
    TextSearchModel* results() const { return m_model; }
    QString status() const;

    // After the window has closed: the list row the user chose to open, or -1, and the query
    // it was found with.
    int chosenRow() const { return m_chosenRow; }
    const TextQuery& chosenQuery() const { return m_chosenQuery; }

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void applyScheme();
    void Edit1Change();
    void runQuery();
    void showWaiting();
    bool takeIndex();
    bool Edit1KeyDown(QKeyEvent* event);
    void openResult(int row);
    void openCurrent();

    Brindlemar& m_app;
    std::shared_ptr<const TextIndex> m_index;
    ListMatches m_rows;
    TextSearchModel* m_model = nullptr;
    QTimer m_waiting; // while the index is being built
    int m_chosenRow = -1;
    TextQuery m_chosenQuery;

    ShadowLabel* LMDSimpleLabel1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QLabel* Label1 = nullptr;
    QListView* ListBox1 = nullptr;
    FlatTextButton* LMDSpeedButton1 = nullptr;
    FlatTextButton* LMDSpeedButton2 = nullptr;
};
