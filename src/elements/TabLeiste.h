#pragma once

// The strip of sheet tabs below the sheets. It knows nothing about sheets: it reports
// selecting, adding, deleting and moving tabs through signals, and the owner keeps one
// sheet per tab in the same order.

#include <QImage>
#include <QList>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "core/FontSpec.h"

class QLineEdit;
class QAction;
class QMenu;

namespace melvort {

class TTabLeiste;

// One sheet tab. Its position and width are set by the strip.
class TTab : public QWidget {
    Q_OBJECT
  public:
    TTab(TTabLeiste& strip, const QString& caption);

    QString Caption() const { return caption_; }
    void SetCaption(const QString& caption);
    bool Active() const { return FActive; }
    void SetActive(bool active);

  signals:
    void Pressed();
    void Clicked();
    void MenuRequested(QPoint globalPos);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    TTabLeiste& strip_;
    QString caption_;
    bool FActive = false;
    // The press in progress; a movement of more than 10 px cancels it.
    QPoint downPos_;
    Qt::MouseButton downButton_ = Qt::NoButton;
    bool moved_ = true;
};

// A scroll button at one end of the strip (21 x 20).
class TTabArrow : public QWidget {
    Q_OBJECT
  public:
    enum class TDirection { Left, Right };

    static constexpr int ArrowWidth = 21;
    static constexpr int ArrowHeight = 20;

    TTabArrow(TDirection direction, QWidget* parent);

    TDirection Direction() const { return direction_; }
    bool Active() const { return FActive; }
    void SetActive(bool active);

    // The four looks, drawn once: "aktiv_links", "inaktiv_links", "aktiv_rechts",
    // "inaktiv_rechts".
    static const QImage& Picture(TDirection direction, bool active);

  signals:
    void Clicked();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    TDirection direction_;
    bool FActive = false;
};

// The lead-in area right of the left arrow. At the start it looks like the beginning of a
// first tab; while tabs are hidden on the left it is a block that stands for them.
class TTabDummy : public QWidget {
    Q_OBJECT
  public:
    explicit TTabDummy(TTabLeiste& strip);

    bool AtStart() const { return atStart_; }
    void SetAtStart(bool atStart);

  signals:
    void Clicked();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    TTabLeiste& strip_;
    bool atStart_ = true;
};

class TTabLeiste : public QWidget {
    Q_OBJECT
  public:
    static constexpr TColor StripColor = 0xE4E4E4;
    static constexpr TColor LineColor = 0x808080;
    static constexpr TColor InnerLineColor = 0xA0A0A0;
    static constexpr TColor TabFaceColor = 0xC0C0C0;
    static constexpr TColor DefaultTabColor = 0xD2EAEC;
    static constexpr int MinTabWidth = 80;
    static constexpr int MaxTabWidth = 200;

    // Starts with one selected tab "Blatt 1".
    explicit TTabLeiste(QWidget* parent = nullptr);
    ~TTabLeiste() override;

    int ActiveIndex() const { return FActiveIndex; }
    int PrevIndex() const { return FPrevIndex; }
    TColor TabColor() const { return FTabColor; }
    int HalfHeight() const { return FHalfHeight; }
    int FirstVisible() const { return FFirstVisible; }
    int LastVisible() const { return FLastVisible; }
    int TabCount() const { return static_cast<int>(FTabs.size()); }
    TTab* Tab(int index) const;
    TTabDummy* Dummy() const { return FDummy; }
    TTabArrow* LeftArrow() const { return FLeftArrow; }
    TTabArrow* RightArrow() const { return FRightArrow; }
    QMenu* Menu() const { return FMenu; }
    QLineEdit* RenameEdit() const { return renameEdit_; }
    TTab* MenuTab() const { return FMenuTab; }
    int MenuTabIndex() const;

    // The tab that the menu operations act on; out of range clears it.
    void SetMenuTab(int index);
    // Sets the menu tab and returns the menu, ready to pop up (a right click does this).
    QMenu* MenuFor(int index);

    // Ignores the selected index and indexes outside the tabs.
    void SelectTab(int index);
    void AddTab();
    // The menu operations act on the menu tab.
    void TabDelete();
    void MoveTabLeft();
    void MoveTabRight();
    void RenameTab();
    // "-" out of range.
    QString GetCaption(int index) const;
    void SetCaption(int index, const QString& caption);
    void SetTabColor(TColor color);
    // Back to one selected tab "Blatt 1"; no signals.
    void ResetTabs();
    void ScrollLeft();
    void ScrollRight();

    // Layout: widths and the searches for the first shown tab.
    int TabWidth(int index) const;  // as placed, the selected tab HalfHeight wider
    int DummyWidth() const { return FHalfHeight + 10; }
    int FirstForLast(int last) const;
    int FirstForRight(int first) const;
    void ArrangeFrom(int first);

  signals:
    void OnChange(int index);
    void OnAdd();
    void OnDelete(int index);
    void OnMove(int a, int b);
    // The user is about to change the sheets through the tab menu or the rename edit, and has
    // changed them.
    void OnEditing();
    void OnEdited();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    TTab* NewTab(const QString& caption);
    int NormalWidth(int index) const;
    void Rearrange();
    void ExchangeMenuTab(int a, int b);
    void DummyClick();
    void FinishRename();
    void RetranslateMenu();

    int FActiveIndex = 0;
    int FPrevIndex = 0;
    TColor FTabColor = DefaultTabColor;
    int FHalfHeight = 10;
    QList<TTab*> FTabs;
    QMenu* FMenu = nullptr;
    QAction* menuNew_ = nullptr;
    QAction* menuDelete_ = nullptr;
    QAction* menuLeft_ = nullptr;
    QAction* menuRight_ = nullptr;
    QAction* menuRename_ = nullptr;
    QPointer<TTab> FMenuTab;
    TTabDummy* FDummy = nullptr;
    TTabArrow* FLeftArrow = nullptr;
    TTabArrow* FRightArrow = nullptr;
    QLineEdit* renameEdit_ = nullptr;
    QPointer<TTab> renameTarget_;
    int FFirstVisible = 0;
    int FLastVisible = 0;
};

}  // namespace melvort
