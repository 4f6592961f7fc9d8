/*
 * Runs the strip of sheet tabs: it draws them, scrolls them when they do not fit, and lets the
 * user select, add, delete, move and rename them. The tab widgets and arrows only report mouse
 * actions; the strip changes its list and indexes, lays everything out through ArrangeFrom and
 * announces the result by signals. Scrolling picks a new first tab with FirstForLast or
 * FirstForRight, and ArrangeFrom then updates FFirstVisible and FLastVisible. The list keeps at
 * least one tab once constructed, and FActiveIndex must be valid before a layout starts.
 */
#include "elements/TabLeiste.h"

#include <QFontMetrics>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <algorithm>
#include <cstdlib>

#include "elements/PanelBounds.h"
#include "elements/Workspace.h"
#include "properties/QtConvert.h"

namespace melvort {

namespace {

// A press that travels further than this is a drag, not a click.
constexpr int ClickTolerance = 10;

QFont BoldFont(QFont font) {
    font.setBold(true);
    return font;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// TTab

TTab::TTab(TTabLeiste& strip, const QString& caption)
    : QWidget(&strip), strip_(strip), caption_(caption) {
    hide();
}

void TTab::SetCaption(const QString& caption) {
    caption_ = caption;
    update();
}

void TTab::SetActive(bool active) {
    FActive = active;
    update();
}

void TTab::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const int w = width();
    const int h = height();
    const int hh = strip_.HalfHeight();
    const QColor line = ToQColor(TTabLeiste::LineColor);

    int slant = 0;  // horizontal run of the slanted left edge
    if (FActive) {
        // The edge runs over the full height; left of it the tab is transparent, so the
        // overlapped neighbour shows through.
        slant = 2 * hh;
        const QPolygon shape({QPoint(0, 0), QPoint(w, 0), QPoint(w, h), QPoint(slant, h)});
        // No line is drawn along the top edge, which leaves a gap in the strip's top line where
        // the selected tab is.
        p.setPen(Qt::NoPen);
        p.setBrush(ToQColor(strip_.TabColor()));
        p.drawPolygon(shape);
        p.setPen(ToQColor(TTabLeiste::InnerLineColor));
        p.drawLine(1, 0, slant + 1, h - 1);
        p.setPen(line);
        p.drawLine(0, 0, slant, h - 1);
        p.drawLine(slant, h - 1, w - 1, h - 1);
        p.drawLine(w - 1, 0, w - 1, h - 1);
        p.setFont(BoldFont(font()));
    } else {
        // The edge covers the lower half only; the corner left of it is strip.
        slant = hh;
        p.fillRect(rect(), ToQColor(TTabLeiste::TabFaceColor));
        const QPolygon corner({QPoint(0, hh), QPoint(0, h), QPoint(hh, h)});
        p.setPen(Qt::NoPen);
        p.setBrush(ToQColor(TTabLeiste::StripColor));
        p.drawPolygon(corner);
        p.setPen(line);
        p.drawLine(0, 0, w - 1, 0);
        p.drawLine(0, 0, 0, hh);
        p.drawLine(0, hh, hh, h - 1);
        p.drawLine(hh, h - 1, w - 1, h - 1);
        p.drawLine(w - 1, 0, w - 1, h - 1);
    }
    p.setPen(Qt::black);
    // The text box lies in the same place in both states. With HalfHeight 10 and a normal width of
    // 80, an unselected tab at x 100 has it from 110 to 180; selected, the tab is at x 90 and 90
    // wide, its slant is 20, and the box again runs from 110 to 180.
    p.drawText(QRect(slant, 0, w - slant, h), Qt::AlignCenter, caption_);
}

void TTab::mousePressEvent(QMouseEvent* event) {
    downPos_ = event->position().toPoint();
    downButton_ = event->button();
    moved_ = false;
    // Reaches FinishRename, so a caption still being edited is stored before the click is acted
    // on.
    emit Pressed();
}

void TTab::mouseMoveEvent(QMouseEvent* event) {
    if (moved_) {
        return;
    }
    const QPoint d = event->position().toPoint() - downPos_;
    // Each axis is checked by itself: 10 pixels is still a click, 11 is a drag. Moving back does
    // not turn it into a click again.
    if (std::abs(d.x()) > ClickTolerance || std::abs(d.y()) > ClickTolerance) {
        moved_ = true;
    }
}

void TTab::mouseReleaseEvent(QMouseEvent* event) {
    const bool click = !moved_ && event->button() == downButton_;
    const Qt::MouseButton button = downButton_;
    // The state is cleared before any signal goes out, so a further release without a new press
    // cannot count as a click.
    moved_ = true;
    downButton_ = Qt::NoButton;
    if (!click) {
        return;
    }
    // The handlers may rebuild the strip, so nothing of this tab is used after them.
    if (button == Qt::LeftButton) {
        emit Clicked();
    } else if (button == Qt::RightButton) {
        emit MenuRequested(event->globalPosition().toPoint());
    }
}

// ---------------------------------------------------------------------------------------
// TTabArrow

TTabArrow::TTabArrow(TDirection direction, QWidget* parent)
    : QWidget(parent), direction_(direction) {
    resize(ArrowWidth, ArrowHeight);
}

void TTabArrow::SetActive(bool active) {
    if (FActive != active) {
        FActive = active;
        update();
    }
}

const QImage& TTabArrow::Picture(TDirection direction, bool active) {
    static QImage pictures[2][2];
    const int d = direction == TDirection::Left ? 0 : 1;
    const int a = active ? 1 : 0;
    QImage& img = pictures[d][a];
    // Each picture is drawn at its first use and then shared by all arrows; it depends on nothing
    // but direction and state.
    if (img.isNull()) {
        img = QImage(ArrowWidth, ArrowHeight, QImage::Format_RGB32);
        img.fill(ToQColor(TTabLeiste::StripColor));
        QPainter p(&img);
        p.setPen(ToQColor(TTabLeiste::LineColor));
        p.drawLine(0, 0, ArrowWidth - 1, 0);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(active ? QColor(0x20, 0x20, 0x20) : QColor(0xA8, 0xA8, 0xA8));
        const int cy = ArrowHeight / 2;
        const QPolygon triangle =
            direction == TDirection::Left
                ? QPolygon({QPoint(7, cy), QPoint(13, cy - 6), QPoint(13, cy + 6)})
                : QPolygon({QPoint(14, cy), QPoint(8, cy - 6), QPoint(8, cy + 6)});
        p.drawPolygon(triangle);
    }
    return img;
}

void TTabArrow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, Picture(direction_, FActive));
}

void TTabArrow::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        emit Clicked();
    }
}

// ---------------------------------------------------------------------------------------
// TTabDummy

TTabDummy::TTabDummy(TTabLeiste& strip) : QWidget(&strip), strip_(strip) {}

void TTabDummy::SetAtStart(bool atStart) {
    if (atStart_ != atStart) {
        atStart_ = atStart;
        update();
    }
}

void TTabDummy::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const int w = width();
    const int h = height();
    const QColor line = ToQColor(TTabLeiste::LineColor);
    if (atStart_) {
        // The foot of a tab edge leading into the first tab.
        const int hh = strip_.HalfHeight();
        p.fillRect(rect(), ToQColor(TTabLeiste::StripColor));
        p.setPen(line);
        p.drawLine(0, 0, w - 1, 0);
        p.drawLine(2, hh, 2 + hh, h - 1);
        p.drawLine(2 + hh, h - 1, w - 1, h - 1);
    } else {
        // Stands for the tabs hidden on the left.
        p.fillRect(rect(), ToQColor(TTabLeiste::TabFaceColor));
        p.setPen(line);
        p.drawRect(0, 0, w - 1, h - 1);
    }
}

void TTabDummy::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        // Emitted in both looks; at the start of the strip DummyClick finds nothing hidden on the
        // left and does nothing.
        emit Clicked();
    }
}

// ---------------------------------------------------------------------------------------
// TTabLeiste

TTabLeiste::TTabLeiste(QWidget* parent) : QWidget(parent) {
    resize(width(), 20);
    FHalfHeight = height() / 2;

    FLeftArrow = new TTabArrow(TTabArrow::TDirection::Left, this);
    FDummy = new TTabDummy(*this);
    FRightArrow = new TTabArrow(TTabArrow::TDirection::Right, this);
    connect(FLeftArrow, &TTabArrow::Clicked, this, &TTabLeiste::ScrollLeft);
    connect(FRightArrow, &TTabArrow::Clicked, this, &TTabLeiste::ScrollRight);
    connect(FDummy, &TTabDummy::Clicked, this, &TTabLeiste::DummyClick);

    renameEdit_ = new QLineEdit(this);
    renameEdit_->setFrame(false);
    renameEdit_->hide();
    connect(renameEdit_, &QLineEdit::editingFinished, this, &TTabLeiste::FinishRename);

    FMenu = new QMenu(this);
    // The user's changes of the sheets are announced around the change, for the edit history.
    auto edit = [this](void (TTabLeiste::*operation)()) {
        // Wraps a strip operation in OnEditing and OnEdited. The pair is emitted even when the
        // operation changes nothing, such as moving the first tab to the left.
        return [this, operation] {
            emit OnEditing();
            (this->*operation)();
            emit OnEdited();
        };
    };
    connect(menuNew_ = FMenu->addAction(QString()), &QAction::triggered, this,
            [this, add = edit(&TTabLeiste::AddTab)] {
                QString refusal;
                // Asked before add() runs, so a refused sheet causes no OnEditing. Without a
                // workspace no limit is checked.
                if (HasWorkspace() && !WS().Bounds.MayAddSheet(&refusal)) {
                    WS().CallShowNotice(refusal);
                    return;
                }
                add();
            });
    connect(menuDelete_ = FMenu->addAction(QString()), &QAction::triggered, this,
            edit(&TTabLeiste::TabDelete));
    FMenu->addSeparator();
    connect(menuLeft_ = FMenu->addAction(QString()), &QAction::triggered, this,
            edit(&TTabLeiste::MoveTabLeft));
    connect(menuRight_ = FMenu->addAction(QString()), &QAction::triggered, this,
            edit(&TTabLeiste::MoveTabRight));
    FMenu->addSeparator();
    connect(menuRename_ = FMenu->addAction(QString()), &QAction::triggered, this,
            &TTabLeiste::RenameTab);
    RetranslateMenu();

    FTabs.append(NewTab(QStringLiteral("Blatt 1")));
    FTabs.front()->SetActive(true);

    // Place arrows and dummy, then the tabs.
    resizeEvent(nullptr);
}

TTabLeiste::~TTabLeiste() = default;

TTab* TTabLeiste::NewTab(const QString& caption) {
    auto* tab = new TTab(*this, caption);
    connect(tab, &TTab::Pressed, this, &TTabLeiste::FinishRename);
    // The index is looked up at the time of the click, since deleting and moving tabs shifts it.
    connect(tab, &TTab::Clicked, this, [this, tab] { SelectTab(FTabs.indexOf(tab)); });
    connect(tab, &TTab::MenuRequested, this,
            [this, tab](QPoint globalPos) { MenuFor(FTabs.indexOf(tab))->popup(globalPos); });
    return tab;
}

TTab* TTabLeiste::Tab(int index) const {
    return index >= 0 && index < TabCount() ? FTabs[index] : nullptr;
}

// The menu's target is kept as a tab, so it stays right when tabs change places. Gives -1 while
// there is none.
int TTabLeiste::MenuTabIndex() const {
    return FMenuTab ? static_cast<int>(FTabs.indexOf(FMenuTab.data())) : -1;
}

void TTabLeiste::SetMenuTab(int index) {
    FMenuTab = Tab(index);
}

QMenu* TTabLeiste::MenuFor(int index) {
    SetMenuTab(index);
    return FMenu;
}

void TTabLeiste::SelectTab(int index) {
    if (index == FActiveIndex || index < 0 || index >= TabCount()) {
        return;
    }
    FPrevIndex = FActiveIndex;
    FActiveIndex = index;

    // The selected tab starts HalfHeight further left and ends where it did, so only the
    // two tabs concerned move.
    setUpdatesEnabled(false);
    if (TTab* old = Tab(FPrevIndex)) {
        old->SetActive(false);
        old->setGeometry(old->x() + FHalfHeight, old->y(), old->width() - FHalfHeight,
                         old->height());
    }
    TTab* tab = FTabs[index];
    tab->raise();
    tab->SetActive(true);
    tab->setGeometry(tab->x() - FHalfHeight, tab->y(), tab->width() + FHalfHeight, tab->height());
    setUpdatesEnabled(true);

    FRightArrow->raise();
    // A tab partly under the right arrow has an index above FLastVisible, so clicking it also
    // scrolls it into view.
    if (index > FLastVisible) {
        ArrangeFrom(FirstForLast(index));
    } else if (index < FFirstVisible) {
        // Left of the shown tabs (the first tab after opening a project): it becomes the
        // first one shown.
        ArrangeFrom(FirstForRight(index));
    }
    emit OnChange(index);
}

void TTabLeiste::AddTab() {
    // Numbered by the count, so captions can repeat: after deleting the first of three tabs the
    // next one is again "Blatt 3".
    FTabs.append(NewTab(QStringLiteral("Blatt %1").arg(TabCount() + 1)));
    emit OnAdd();
    Rearrange();
}

void TTabLeiste::TabDelete() {
    const int b = MenuTabIndex();
    if (TabCount() <= 1 || b < 0) {
        return;
    }
    // With tab 3 selected, deleting tab 1 makes the index 2. The selected tab itself is unchanged,
    // so no OnChange is sent and only OnDelete tells receivers of the shift.
    if (b != FActiveIndex) {
        if (b < FActiveIndex) {
            --FActiveIndex;
        }
    } else if (b > 0) {
        // SelectTab runs while the tab is still in the list, so OnChange carries an index counted
        // before the removal.
        SelectTab(b - 1);
    } else {
        // The second tab becomes current and is the first once the tab is gone.
        SelectTab(1);
        FActiveIndex = 0;
    }
    TTab* tab = FTabs.takeAt(b);
    FMenuTab = nullptr;
    // The target is dropped before the editor is hidden, so that the hiding cannot store its text
    // in the removed tab.
    if (renameTarget_ == tab) {
        renameTarget_ = nullptr;
        renameEdit_->hide();
    }
    // Later: the deletion may come from inside one of the tab's own handlers.
    tab->hide();
    tab->deleteLater();
    Rearrange();
    emit OnDelete(b);
}

void TTabLeiste::MoveTabLeft() {
    const int a = MenuTabIndex();
    if (TabCount() > 1 && a > 0) {
        ExchangeMenuTab(a - 1, a);
    }
}

void TTabLeiste::MoveTabRight() {
    const int a = MenuTabIndex();
    if (TabCount() > 1 && a >= 0 && a < TabCount() - 1) {
        ExchangeMenuTab(a, a + 1);
    }
}

// a and b are neighbours, a on the left. The selection stays with its tab: if tab 1 is selected
// and tab 2 moves left, the selected index becomes 2. No OnChange is sent for this, only OnMove.
void TTabLeiste::ExchangeMenuTab(int a, int b) {
    if (FActiveIndex == a) {
        FActiveIndex = b;
    } else if (FActiveIndex == b) {
        FActiveIndex = a;
    }
    FTabs.swapItemsAt(a, b);
    Rearrange();
    emit OnMove(a, b);
}

void TTabLeiste::RenameTab() {
    if (!FMenuTab) {
        return;
    }
    renameTarget_ = FMenuTab;
    renameEdit_->setGeometry(FMenuTab->geometry());
    renameEdit_->setText(FMenuTab->Caption());
    renameEdit_->selectAll();
    renameEdit_->show();
    renameEdit_->raise();
    renameEdit_->setFocus();
}

void TTabLeiste::FinishRename() {
    if (!renameTarget_) {
        return;
    }
    // Cleared first: hiding takes the focus away, which finishes the editing once more.
    TTab* tab = renameTarget_;
    renameTarget_ = nullptr;
    renameEdit_->hide();
    const bool renamed = tab->Caption() != renameEdit_->text();
    // OnEditing goes out while the tab still has its old caption; an unchanged text sends neither
    // signal.
    if (renamed) {
        emit OnEditing();
    }
    tab->SetCaption(renameEdit_->text());
    Rearrange();
    if (renamed) {
        emit OnEdited();
    }
}

QString TTabLeiste::GetCaption(int index) const {
    const TTab* tab = Tab(index);
    return tab ? tab->Caption() : QStringLiteral("-");
}

void TTabLeiste::SetCaption(int index, const QString& caption) {
    if (TTab* tab = Tab(index)) {
        tab->SetCaption(caption);
        Rearrange();
    }
}

void TTabLeiste::SetTabColor(TColor color) {
    FTabColor = color;
    for (TTab* tab : FTabs) {
        tab->update();
    }
}

// Returns to a single selected tab without sending OnDelete or OnChange, and drops an unfinished
// rename. renameTarget_ must be cleared before the editor is hidden, or FinishRename would store
// the text.
void TTabLeiste::ResetTabs() {
    renameTarget_ = nullptr;
    renameEdit_->hide();
    FMenuTab = nullptr;
    while (FTabs.size() > 1) {
        TTab* tab = FTabs.takeLast();
        tab->hide();
        tab->deleteLater();
    }
    FTabs.front()->SetCaption(QStringLiteral("Blatt 1"));
    FTabs.front()->SetActive(true);
    FActiveIndex = 0;
    FPrevIndex = 0;
    ArrangeFrom(0);
}

void TTabLeiste::ScrollLeft() {
    if (FFirstVisible > 0) {
        ArrangeFrom(FirstForLast(FFirstVisible - 1));
    }
}

void TTabLeiste::ScrollRight() {
    if (FLastVisible < TabCount() - 1) {
        // The first tab not fully shown moves to the left end, unless all the remaining tabs fit
        // anyway.
        ArrangeFrom(FirstForRight(FLastVisible + 1));
    }
}

void TTabLeiste::DummyClick() {
    if (FFirstVisible > 0) {
        SelectTab(FFirstVisible - 1);
        // Needed when the hidden neighbour is already selected: SelectTab then returns at once and
        // does not scroll.
        ArrangeFrom(FirstForRight(FActiveIndex));
    }
}

int TTabLeiste::NormalWidth(int index) const {
    // Measured in bold for every tab, as the selected one is drawn bold; selecting a tab then
    // leaves its neighbours' positions alone. A text of 50 with HalfHeight 10 gives 66, before the
    // limits apply.
    const int text = QFontMetrics(BoldFont(font())).horizontalAdvance(FTabs[index]->Caption());
    return std::clamp(text + FHalfHeight + 6, MinTabWidth, MaxTabWidth);
}

int TTabLeiste::TabWidth(int index) const {
    if (index < 0 || index >= TabCount()) {
        return 0;
    }
    return NormalWidth(index) + (FTabs[index]->Active() ? FHalfHeight : 0);
}

// Finds the leftmost tab from which `last` can still be shown, by adding widths from right to
// left. With three tabs of 60 and room for 130, the sums 60 and 120 fit and 180 does not, so for
// last = 2 the result is 1. If even `last` alone is too wide, it is returned itself. There must be
// at least one tab.
int TTabLeiste::FirstForLast(int last) const {
    last = std::clamp(last, 0, TabCount() - 1);
    // The 10 pixels are the same overlap with the right arrow that ArrangeFrom allows; both have
    // to change together.
    int sum = DummyWidth() + FLeftArrow->width() + FRightArrow->width() - 10;
    int first = last;
    for (int i = last; i >= 0; --i) {
        sum += NormalWidth(i);
        if (sum > width()) {
            break;
        }
        first = i;
    }
    return first;
}

// Keeps the wanted first tab only if the tabs from it to the end overfill the strip; otherwise it
// starts as far left as the last tab allows, so that no room is wasted. With five tabs of 60 and
// room for 200, first = 3 needs 120, and FirstForLast(4) gives 2, as 180 fits and 240 does not.
int TTabLeiste::FirstForRight(int first) const {
    if (first <= 0) {
        return 0;
    }
    first = std::min(first, TabCount() - 1);
    int sum = DummyWidth() + FLeftArrow->width() + FRightArrow->width();
    for (int i = first; i < TabCount(); ++i) {
        sum += NormalWidth(i);
    }
    return sum > width() ? first : FirstForLast(TabCount() - 1);
}

void TTabLeiste::ArrangeFrom(int first) {
    const int count = TabCount();
    if (count == 0) {
        return;
    }
    first = std::clamp(first, 0, count - 1);
    FFirstVisible = first;
    for (int i = 0; i < first; ++i) {
        FTabs[i]->hide();
    }

    int x = FLeftArrow->width() + DummyWidth();
    const int limit = width() - FRightArrow->width() + 10;
    FLastVisible = count - 1;
    for (int i = first; i < count; ++i) {
        TTab* tab = FTabs[i];
        const int left = tab->Active() ? x - FHalfHeight : x;
        tab->setGeometry(left, 0, TabWidth(i), height());
        tab->show();
        x = left + tab->width();
        if (x > limit) {
            // This one stays, partly under the right arrow.
            FLastVisible = i - 1;
            break;
        }
    }
    // FLastVisible + 1 is the partly covered tab and stays shown. If tab 3 of tabs 0 to 5 crosses
    // the limit, FLastVisible is 2 and only 4 and 5 are hidden here; if all fit, the loop does not
    // run.
    for (int i = FLastVisible + 2; i < count; ++i) {
        FTabs[i]->hide();
    }

    // The selected tab lies over its left neighbour, the right arrow over everything.
    FTabs[FActiveIndex]->raise();
    FRightArrow->raise();
    if (renameTarget_) {
        renameEdit_->setGeometry(renameTarget_->geometry());
        renameEdit_->raise();
    }

    FLeftArrow->SetActive(FFirstVisible > 0);
    FDummy->SetAtStart(FFirstVisible == 0);
    FRightArrow->SetActive(FLastVisible != count - 1);
}

void TTabLeiste::Rearrange() {
    // After a deletion the old first index may lie past the end, hence the min. Otherwise the
    // scroll position is kept unless room is left on the right.
    ArrangeFrom(FirstForRight(std::min(FFirstVisible, TabCount() - 1)));
}

void TTabLeiste::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), ToQColor(StripColor));
    p.setPen(ToQColor(LineColor));
    p.drawLine(0, 0, width() - 1, 0);
}

void TTabLeiste::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        Rearrange();
    } else if (event->type() == QEvent::LanguageChange) {
        RetranslateMenu();
    }
}

// The sheets' names are the user's (a new sheet's "Blatt 2" is saved as such), so only the
// menu follows the language.
void TTabLeiste::RetranslateMenu() {
    menuNew_->setText(tr("Neues Blatt"));
    menuDelete_->setText(tr("Blatt Löschen"));
    menuLeft_->setText(tr("Nach Links"));
    menuRight_->setText(tr("Nach Rechts"));
    menuRename_->setText(tr("Umbenennen"));
}

void TTabLeiste::resizeEvent(QResizeEvent*) {
    // Set before Rearrange, which uses it for widths and overlap. The event is not read, so the
    // constructor can pass nullptr.
    FHalfHeight = height() / 2;
    FLeftArrow->move(0, 0);
    FRightArrow->move(width() - FRightArrow->width(), 0);
    FDummy->setGeometry(FLeftArrow->width(), 0, DummyWidth(), height());
    Rearrange();
}

}  // namespace melvort
