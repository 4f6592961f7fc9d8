/*
 * Shows the property rows of one object at a time and keeps their layout. A listing is a scroll
 * area on the property form, and each row adds itself to it from its own constructor. ShowListing
 * finishes the edit in progress, binds the new object, loads every row from it and brings the box
 * into view. The rows write back to the bound object, so a pending edit has to be finished before
 * the binding changes. The listings register themselves with the panel and use it in their
 * destructors, so the panel deletes them before it goes away itself.
 */
#include "PropertyEditor.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QEvent>
#include <QFontMetrics>
#include <QIcon>
#include <QLabel>
#include <QMessageBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <algorithm>

#include "EntryControls.h"
#include "EntryKinds.h"
#include "QtConvert.h"
#include "Retranslating.h"

namespace melvort {
namespace {

constexpr TColor kBoxColor = 0xF0F0F0;
// The note under a row: dark red text (the words say it, the colour only marks it), from
// just below the row's controls across the row.
constexpr TColor kNoteColor = 0x000090;
// Used as the margin on both sides: the note is kWidth less twice this value wide.
constexpr int kNoteLeft = 10;
constexpr int kNoteOverlap = 10;  // the rows' controls end 10 pixels above their bottom
constexpr int kNoteBottom = 8;

}  // namespace

// Keeps every listing's box filling the property form.
class TFormWatcher : public QObject {
  public:
    // The form is the parent, so the watcher dies with it at the latest. It holds a reference to
    // the panel, which therefore deletes it earlier if the panel goes or changes its form.
    TFormWatcher(TPropertyPanel& panel, QObject* parent) : QObject(parent), panel_(panel) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize && watched == panel_.form_) {
            panel_.FitBoxesToForm();
        }
        // The event is only observed; returning true would keep the resize from the form itself.
        return false;
    }

  private:
    TPropertyPanel& panel_;
};

TPropertyPanel::TPropertyPanel() {
    ShowMessage = [this](const QString& text) { ShowDefaultMessage(text); };
}

TPropertyPanel::~TPropertyPanel() {
    // The listings go first, because their destructors still change the panel's members.
    DeleteListings();
    DeleteOwnForm();
    delete watcher_.data();
}

void TPropertyPanel::FitBoxesToForm() {
    for (TEEListing* listing : listings_) {
        if (listing->Box != nullptr) {
            // Needs a form. The watcher calls this only after matching the resized widget with
            // form_.
            listing->Box->setGeometry(form_->rect());
        }
    }
}

void TPropertyPanel::ShowDefaultMessage(const QString& text) const {
    QWidget* parent = panel_ ? panel_->window() : nullptr;
    QMessageBox::information(parent, QApplication::applicationName(), text);
}

void TPropertyPanel::DeleteListings() {
    while (!listings_.empty()) {
        // The destructor takes the listing out of listings_, which is what ends this loop. A loop
        // with iterators would be left with invalid ones.
        delete listings_.back();
    }
}

void TPropertyPanel::SetPanelVisible(bool visible) {
    // The state is kept apart from the widget, so showing and hiding work without a panel widget
    // too.
    panelVisible_ = visible;
    if (panel_) {
        panel_->setVisible(visible);
    }
}

// A field of the shown listing that still has the focus finishes its editing, so that its
// value reaches the object the panel is bound to now. Moving the focus does it in an active
// window; an inactive window sends no focus events, so the field is told directly. A focus
// outside the listing stays where it is: clicking an element gives it to the sheet.
void TPropertyPanel::FinishPendingEdit() {
    TEEListing* listing = shown_;
    if (listing == nullptr || listing->Box == nullptr) {
        return;
    }
    // The window's focus widget is asked for instead of the application's, as it is known even
    // while the window is inactive.
    QWidget* window = listing->Box->window();
    QWidget* before = window->focusWidget();
    if (before == nullptr || !listing->Box->isAncestorOf(before)) {
        return;
    }
    // Read before the focus moves: the edit's handlers run during setFocus and could change the
    // active window, after which the edit would be finished a second time.
    const bool active = window->isActiveWindow();
    listing->Box->setFocus(Qt::OtherFocusReason);
    if (!active) {
        if (auto* edit = dynamic_cast<TEEEdit*>(before)) {
            edit->FinishEditing();
        }
    }
}

// Listings built without a property form (tests of single classes) live on a form of their
// own that is never shown, so that showing them opens no window.
QWidget* TPropertyPanel::PropertyForm() {
    if (!form_) {
        ownForm_ = new QWidget;
        ownForm_->resize(400, 240);
        form_ = ownForm_;
    }
    return form_;
}

void TPropertyPanel::DeleteOwnForm() {
    // Deletes only a form made by PropertyForm; one passed to EEInit belongs to the caller.
    delete ownForm_.data();
}

void TPropertyPanel::EEInit(QWidget* panelProperties, QWidget* propertyForm) {
    DeleteListings();
    DeleteOwnForm();
    delete watcher_.data();
    panel_ = panelProperties;
    form_ = propertyForm;
    object_ = nullptr;
    shown_ = nullptr;
    // Remembered now, so that StartupDir does not follow later changes of the current directory.
    startupDir_ = QDir::currentPath();
    if (propertyForm != nullptr) {
        watcher_ = new TFormWatcher(*this, propertyForm);
        propertyForm->installEventFilter(watcher_);
    }
    SetPanelVisible(false);
}

void TPropertyPanel::ShowListing(TEEListing* listing, TFileObject* object) {
    if (panelVisible_) {
        // Must come before object_ and shown_ change, or the typed value would go to the new
        // object.
        FinishPendingEdit();
    }
    SetPanelVisible(true);
    // Compared before object_ is overwritten; the scroll position depends on it further down.
    const bool otherObject = object != object_;
    object_ = listing != nullptr ? object : nullptr;
    if (listing != shown_) {
        if (shown_ != nullptr && shown_->Box != nullptr) {
            shown_->Box->hide();
        }
        shown_ = listing;
    }
    if (listing == nullptr) {
        ShowMessage(
            // The context under which the translations know this text.
            QCoreApplication::translate("melvort::TPropertyEditor",
                                        "EEList nicht initialisiert! Fehlender Aufruf von EEInit "
                                        "in uInit?"));
        return;
    }
    for (TEEEintrag* entry : listing->Entries) {
        // Without an object the rows keep their old values but are still fitted, since captions
        // are often set after the controls were made.
        if (object != nullptr) {
            entry->LoadValue(*object);
        }
        entry->FitTextWidths();
    }
    // A hidden form gets no resize events, so its size is taken again here.
    if (form_) {
        listing->Box->setGeometry(form_->rect());
    }
    // Opened for another object, the listing starts at its top: a place kept from the last
    // object would put the rows the user expects out of sight.
    if (otherObject) {
        listing->Box->verticalScrollBar()->setValue(0);
    }
    listing->Box->show();
}

void TPropertyPanel::HidePanel() {
    if (!panelVisible_) {
        return;
    }
    // Done while the field still has the focus. The object stays bound, so showing it again later
    // keeps the scroll position.
    FinishPendingEdit();
    SetPanelVisible(false);
}

void TPropertyPanel::ReloadValues() {
    if (!panelVisible_ || shown_ == nullptr || object_ == nullptr) {
        return;
    }
    // Only loads; an edit in progress is not finished first, so its text is not sent to the
    // object.
    for (TEEEintrag* entry : shown_->Entries) {
        entry->LoadValue(*object_);
    }
}

void TPropertyPanel::ArrangeEntries() {
    TEEListing* listing = shown_;
    if (listing == nullptr) {
        return;
    }
    int top = 0;
    for (TEEEintrag* entry : listing->Entries) {
        // isHidden tells whether the row itself is hidden; isVisible would also be false for every
        // row while the box is hidden. Rows of 40, 60 (hidden) and 40 pixels end up with the
        // visible ones at 0 and 40.
        if (!entry->isHidden()) {
            entry->move(0, top);
            top += entry->height();
        }
    }
    listing->UpdateExtent();
}

void TPropertyPanel::SetProjectDirHooks(std::function<QString()> projectDir,
                                        std::function<QString(const QString&)> toRelative) {
    projectDir_ = std::move(projectDir);
    toRelative_ = std::move(toRelative);
}

QString TPropertyPanel::ProjectDir() const {
    return projectDir_ ? projectDir_() : QString();
}

QString TPropertyPanel::ToRelative(const QString& fileName) const {
    // Without a hook the file name is returned unchanged.
    return toRelative_ ? toRelative_(fileName) : fileName;
}

QString TPropertyPanel::StartupDir() {
    // Covers a panel used without EEInit; the first call then fixes the directory.
    if (startupDir_.isEmpty()) {
        startupDir_ = QDir::currentPath();
    }
    return startupDir_;
}

void TPropertyPanel::Reset() {
    DeleteListings();
    DeleteOwnForm();
    // The form given to EEInit may live on, so the watcher has to be removed explicitly; deleting
    // it also ends its event filter.
    delete watcher_.data();
    if (panel_) {
        panel_->hide();
    }
    panel_ = nullptr;
    form_ = nullptr;
    panelVisible_ = false;
    object_ = nullptr;
    shown_ = nullptr;
    projectDir_ = nullptr;
    toRelative_ = nullptr;
    startupDir_.clear();
    ShowMessage = [this](const QString& text) { ShowDefaultMessage(text); };
    ResetEntryDialogs();
}

TEEListing::TEEListing(TPropertyPanel& panel) : QObject(panel.PropertyForm()), panel_(&panel) {
    QWidget* form = panel.PropertyForm();
    Box = new QScrollArea(form);
    boxGuard_ = Box;
    // Hidden explicitly, so that showing the form does not bring up the boxes of all listings.
    Box->hide();
    Box->setFrameShape(QFrame::NoFrame);
    Box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette palette = Box->palette();
    palette.setColor(QPalette::Window, ToQColor(kBoxColor));
    Box->setPalette(palette);
    Box->setAutoFillBackground(true);
    content_ = new QWidget;
    content_->setAutoFillBackground(true);
    Box->setWidget(content_);
    // The content follows the width of the box, while the minimum size set by UpdateExtent makes
    // the vertical scroll bar appear once the rows need more height.
    Box->setWidgetResizable(true);
    Box->setGeometry(form->rect());

    panel.listings_.push_back(this);
    panel.shown_ = this;
}

TEEListing::~TEEListing() {
    auto& listings = panel_->listings_;
    listings.erase(std::remove(listings.begin(), listings.end(), this), listings.end());
    if (panel_->shown_ == this) {
        panel_->shown_ = nullptr;
        panel_->object_ = nullptr;
    }
    // The rows are children of the box's content and go with it. The guard is null if the form has
    // already deleted the box.
    delete boxGuard_.data();
}

void TEEListing::UpdateExtent() {
    int bottom = 0;
    for (TEEEintrag* entry : Entries) {
        if (!entry->isHidden()) {
            bottom = std::max(bottom, entry->y() + entry->height());
        }
    }
    // The lowest edge of a visible row counts: one at 120 that is 40 high gives a minimum height
    // of 160.
    content_->setMinimumSize(TEEEintrag::kWidth, bottom);
}

TEEEintrag::TEEEintrag(TEEListing& listing) : QWidget(listing.Content()), listing_(&listing) {
    listing.Entries.push_back(this);
    setGeometry(0, listing.nextTop_, kWidth, kHeight);
    listing.nextTop_ += kHeight;
    // A new widget counts as hidden until it is shown, and UpdateExtent skips hidden rows, so this
    // has to come first.
    show();
    listing.UpdateExtent();
}

// Rows without a value, such as headings, keep these empty versions, so the panel can load all
// rows alike.
void TEEEintrag::LoadValue(TFileObject&) {}

void TEEEintrag::ApplyValue() {}

void TEEEintrag::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        RetranslateSourceTexts(this);
        // Translated captions may be longer or shorter, so the widths are fitted after the texts
        // were replaced.
        FitTextWidths();
    }
    QWidget::changeEvent(event);
}

void TEEEintrag::SetColor(TColor color) {
    QPalette p = palette();
    p.setColor(QPalette::Window, ToQColor(color));
    setPalette(p);
    // A child widget does not paint its Window colour without this.
    setAutoFillBackground(true);
}

void TEEEintrag::SetRowHeight(int height) {
    // Only the last row decides where the next one starts. Growing it from 40 to 100 moves that
    // place down by 60; the old height is needed, so this precedes the resize. Rows already below
    // an earlier row are not moved here.
    if (listing_->Entries.back() == this) {
        listing_->nextTop_ += height - this->height();
    }
    resize(width(), height);
    listing_->UpdateExtent();
}

namespace {

// The width the layout gave a control, remembered the first time it is fitted.
int LayoutWidth(QWidget* control) {
    const char* key = "layoutWidth";
    // Without the remembered width a control could never shrink again. A label laid out 130 wide
    // grows to 170 for a long text and returns to 130 for a short one.
    if (!control->property(key).isValid()) {
        control->setProperty(key, control->width());
    }
    return control->property(key).toInt();
}

// The right edge of a QRect is its last pixel, hence the 1 added to it: with an advance of 20 and
// a right edge of 21, the ink is 22 wide. Label margins and one spare pixel come on top.
int TextWidth(const QLabel* label) {
    const QString text = label->text();
    if (text.isEmpty()) {
        return 0;
    }
    const QFontMetrics metrics(label->font());
    // Some glyphs reach beyond their advance ("=>" in some fonts).
    const int ink =
        std::max(metrics.horizontalAdvance(text), metrics.boundingRect(text).right() + 1);
    const QMargins m = label->contentsMargins();
    return ink + m.left() + m.right() + 2 * label->margin() + 1;
}

}  // namespace

void TEEEintrag::FitTextWidths() {
    for (QLabel* label : findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (label == noteLabel_) {
            continue;  // wraps within the row
        }
        label->resize(std::max(LayoutWidth(label), TextWidth(label)), label->height());
    }
    for (QCheckBox* check : findChildren<QCheckBox*>(QString(), Qt::FindDirectChildrenOnly)) {
        // The size hint includes the box itself, so a check box without a caption keeps its layout
        // width instead.
        const int needed = check->text().isEmpty() ? 0 : check->sizeHint().width();
        check->resize(std::max(LayoutWidth(check), needed), check->height());
    }
}

void TEEEintrag::SetNote(const QString& text) {
    if (noteLabel_ == nullptr) {
        if (text.isEmpty()) {
            return;
        }
        // The height without a note is kept, so that every later note is measured from it and an
        // empty one restores it. For a row of 40 and a note 16 high, the note starts at 30 and the
        // row becomes 30 + 16 + 8 = 54; the rows below move by 14, and back when the note is
        // cleared.
        plainHeight_ = height();
        noteLabel_ = MakeLabel(QString(), QRect());
        noteLabel_->setWordWrap(true);
        QPalette p = noteLabel_->palette();
        p.setColor(QPalette::WindowText, ToQColor(kNoteColor));
        noteLabel_->setPalette(p);
    }
    noteLabel_->setText(text);
    int rowHeight = plainHeight_;
    if (text.isEmpty()) {
        noteLabel_->hide();
    } else {
        const int top = plainHeight_ - kNoteOverlap;
        const int noteWidth = kWidth - 2 * kNoteLeft;
        const int noteHeight = noteLabel_->heightForWidth(noteWidth);
        noteLabel_->setGeometry(kNoteLeft, top, noteWidth, noteHeight);
        // Needed for a new label too, since a child added to a row that is already shown stays
        // hidden.
        noteLabel_->show();
        rowHeight = top + noteHeight + kNoteBottom;
    }
    // Measured against the present height, so replacing a note by one of equal height moves
    // nothing.
    const int delta = rowHeight - height();
    if (delta != 0) {
        resize(width(), rowHeight);
        ShiftRowsBelow(delta);
        listing_->UpdateExtent();
    }
}

void TEEEintrag::ShiftRowsBelow(int delta) {
    const auto& rows = listing_->Entries;
    auto it = std::find(rows.begin(), rows.end(), this);
    if (it == rows.end()) {
        return;
    }
    // Hidden rows move as well, so they keep their place among the others.
    for (++it; it != rows.end(); ++it) {
        (*it)->move((*it)->x(), (*it)->y() + delta);
    }
}

QLabel* TEEEintrag::MakeLabel(const QString& text, const QRect& rect, bool bold) {
    auto* label = new QLabel(text, this);
    // Texts are shown literally; a "<" in an error message must not be read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setGeometry(rect);
    if (bold) {
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
    }
    return label;
}

TEEEdit* TEEEintrag::MakeEdit(const QRect& rect) {
    auto* edit = new TEEEdit(this);
    edit->setGeometry(rect);
    return edit;
}

QCheckBox* TEEEintrag::MakeCheckBox(const QString& text, const QRect& rect) {
    auto* check = new QCheckBox(text, this);
    // This becomes the layout width that FitTextWidths never goes below.
    check->setGeometry(rect);
    return check;
}

QToolButton* TEEEintrag::MakeArrowButton(const QRect& rect) {
    auto* button = new QToolButton(this);
    button->setIcon(QIcon(ArrowPixmap()));
    button->setIconSize(QSize(12, 12));
    button->setGeometry(rect);
    return button;
}

}  // namespace melvort
