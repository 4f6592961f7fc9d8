#pragma once

// The mode tab bar in the title strip of the main window: a row of painted tabs, one of
// them selected. It reports a change of the selected tab through OnChange.

#include <QImage>
#include <QPixmap>
#include <QString>
#include <QWidget>
#include <vector>

#include "core/FontSpec.h"

namespace melvort {

// One tab of the bar. Both looks are painted once into pixmaps and reused until the size
// or the caption changes.
class TTabElement : public QWidget {
    Q_OBJECT
  public:
    TTabElement(int index, const QString& caption, QWidget* parent);

    int Index() const { return FIndex; }
    QString Caption() const { return caption_; }
    void SetCaption(const QString& caption);
    bool Active() const { return FActive; }
    void SetActive(bool active);

    // The look of the tab at the given size, not selected or selected.
    QImage Picture(QSize size, bool active, qreal dpr = 1.0) const;

  signals:
    void Pressed(int index);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    int FIndex;
    QString caption_;
    bool FActive = false;
    QPixmap pictures_[2];  // normal, selected
};

class TTabBar : public QWidget {
    Q_OBJECT
  public:
    static constexpr TColor BarColor = 0xC0C0C0;
    static constexpr TColor BorderColor = 0x8F8F8F;
    // Unselected tabs start this far below the top; the selected one sticks out this far
    // on each side.
    static constexpr int InactiveTop = 4;
    static constexpr int ActiveGrow = 2;

    explicit TTabBar(QWidget* parent = nullptr);

    // Appends a tab right of the last one and returns its index. The first tab added is
    // the selected one.
    int AddTab(const QString& caption, int width);

    int TabCount() const { return static_cast<int>(tabs_.size()); }
    TTabElement* Tab(int index) const;
    QString Caption(int index) const;
    int TabLeft(int index) const;
    int TabWidth(int index) const;
    int ActiveIndex() const { return FActiveIndex; }

    // Ignores the selected index and indexes outside the tabs; otherwise selects and
    // reports OnChange.
    void SelectTab(int index);

  signals:
    void OnChange(int index);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void PlaceTab(int index);

    std::vector<TTabElement*> tabs_;
    std::vector<int> widths_;
    std::vector<int> lefts_;
    int FActiveIndex = -1;
};

}  // namespace melvort
