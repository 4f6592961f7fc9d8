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
constexpr int kNoteLeft = 10;
constexpr int kNoteOverlap = 10;  // the rows' controls end 10 pixels above their bottom
constexpr int kNoteBottom = 8;

// Keeps every listing's box filling the property form.
class TFormWatcher : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

struct TPanelState {
    QPointer<QWidget> Panel;
    QPointer<QWidget> Form;
    QPointer<TFormWatcher> Watcher;
    QPointer<QWidget> OwnForm;  // stand-in form while EEInit has not given one
    bool PanelVisible = false;
    TFileObject* Object = nullptr;
    TEEListing* Shown = nullptr;
    std::vector<TEEListing*> Listings;
    std::function<QString()> ProjectDir;
    std::function<QString(const QString&)> ToRelative;
    std::function<void()> ValueApplied;
    QString StartupDir;
};

TPanelState& State() {
    static TPanelState state;
    return state;
}

bool TFormWatcher::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize && watched == State().Form) {
        for (TEEListing* listing : State().Listings) {
            if (listing->Box != nullptr) {
                listing->Box->setGeometry(State().Form->rect());
            }
        }
    }
    return false;
}

void DefaultShowMessage(const QString& text) {
    QWidget* parent = State().Panel ? State().Panel->window() : nullptr;
    QMessageBox::information(parent, QApplication::applicationName(), text);
}

void DeleteListings() {
    while (!State().Listings.empty()) {
        delete State().Listings.back();
    }
}

void SetPanelVisible(bool visible) {
    State().PanelVisible = visible;
    if (State().Panel) {
        State().Panel->setVisible(visible);
    }
}

// A field of the shown listing that still has the focus finishes its editing, so that its
// value reaches the object the panel is bound to now. Moving the focus does it in an active
// window; an inactive window sends no focus events, so the field is told directly. A focus
// outside the listing stays where it is: clicking an element gives it to the sheet.
void FinishPendingEdit() {
    TEEListing* listing = State().Shown;
    if (listing == nullptr || listing->Box == nullptr) {
        return;
    }
    QWidget* window = listing->Box->window();
    QWidget* before = window->focusWidget();
    if (before == nullptr || !listing->Box->isAncestorOf(before)) {
        return;
    }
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
QWidget* FormForListings() {
    TPanelState& s = State();
    if (!s.Form) {
        s.OwnForm = new QWidget;
        s.OwnForm->resize(400, 240);
        s.Form = s.OwnForm;
    }
    return s.Form;
}

void DeleteOwnForm() {
    TPanelState& s = State();
    delete s.OwnForm.data();
}

}  // namespace

std::function<void(const QString&)> TPropertyEditor::ShowMessage = DefaultShowMessage;

void TPropertyEditor::EEInit(QWidget* panelProperties, QWidget* propertyForm) {
    DeleteListings();
    DeleteOwnForm();
    TPanelState& s = State();
    delete s.Watcher;
    s.Panel = panelProperties;
    s.Form = propertyForm;
    s.Object = nullptr;
    s.Shown = nullptr;
    s.StartupDir = QDir::currentPath();
    if (propertyForm != nullptr) {
        s.Watcher = new TFormWatcher(propertyForm);
        propertyForm->installEventFilter(s.Watcher);
    }
    SetPanelVisible(false);
}

void TPropertyEditor::ShowListing(TEEListing* listing, TFileObject* object) {
    TPanelState& s = State();
    if (s.PanelVisible) {
        FinishPendingEdit();
    }
    SetPanelVisible(true);
    const bool otherObject = object != s.Object;
    s.Object = listing != nullptr ? object : nullptr;
    if (listing != s.Shown) {
        if (s.Shown != nullptr && s.Shown->Box != nullptr) {
            s.Shown->Box->hide();
        }
        s.Shown = listing;
    }
    if (listing == nullptr) {
        ShowMessage(
            QCoreApplication::translate("melvort::TPropertyEditor",
                                        "EEList nicht initialisiert! Fehlender Aufruf von EEInit "
                                        "in uInit?"));
        return;
    }
    for (TEEEintrag* entry : listing->Entries) {
        if (object != nullptr) {
            entry->LoadValue(*object);
        }
        entry->FitTextWidths();
    }
    // A hidden form gets no resize events, so its size is taken again here.
    if (State().Form) {
        listing->Box->setGeometry(State().Form->rect());
    }
    // Opened for another object, the listing starts at its top: a place kept from the last
    // object would put the rows the user expects out of sight.
    if (otherObject) {
        listing->Box->verticalScrollBar()->setValue(0);
    }
    listing->Box->show();
}

void TPropertyEditor::HidePanel() {
    if (!State().PanelVisible) {
        return;
    }
    FinishPendingEdit();
    SetPanelVisible(false);
}

void TPropertyEditor::ReloadValues() {
    TPanelState& s = State();
    if (!s.PanelVisible || s.Shown == nullptr || s.Object == nullptr) {
        return;
    }
    for (TEEEintrag* entry : s.Shown->Entries) {
        entry->LoadValue(*s.Object);
    }
}

void TPropertyEditor::ArrangeEntries() {
    TEEListing* listing = State().Shown;
    if (listing == nullptr) {
        return;
    }
    int top = 0;
    for (TEEEintrag* entry : listing->Entries) {
        if (!entry->isHidden()) {
            entry->move(0, top);
            top += entry->height();
        }
    }
    listing->UpdateExtent();
}

TFileObject* TPropertyEditor::PanelObject() {
    return State().Object;
}
TEEListing* TPropertyEditor::ShownListing() {
    return State().Shown;
}
bool TPropertyEditor::IsPanelVisible() {
    return State().PanelVisible;
}
QWidget* TPropertyEditor::PanelProperties() {
    return State().Panel;
}
QWidget* TPropertyEditor::PropertyForm() {
    return State().Form;
}

void TPropertyEditor::SetProjectDirHooks(std::function<QString()> projectDir,
                                         std::function<QString(const QString&)> toRelative) {
    State().ProjectDir = std::move(projectDir);
    State().ToRelative = std::move(toRelative);
}

QString TPropertyEditor::ProjectDir() {
    return State().ProjectDir ? State().ProjectDir() : QString();
}

QString TPropertyEditor::ToRelative(const QString& fileName) {
    return State().ToRelative ? State().ToRelative(fileName) : fileName;
}

void TPropertyEditor::SetValueAppliedHook(std::function<void()> hook) {
    State().ValueApplied = std::move(hook);
}

void TPropertyEditor::ValueApplied() {
    if (State().ValueApplied) {
        State().ValueApplied();
    }
}

QString TPropertyEditor::StartupDir() {
    if (State().StartupDir.isEmpty()) {
        State().StartupDir = QDir::currentPath();
    }
    return State().StartupDir;
}

void TPropertyEditor::Reset() {
    DeleteListings();
    DeleteOwnForm();
    TPanelState& s = State();
    delete s.Watcher;
    if (s.Panel) {
        s.Panel->hide();
    }
    s = TPanelState();
    ShowMessage = DefaultShowMessage;
    ResetEntryDialogs();
}

TEEListing::TEEListing() : QObject(FormForListings()) {
    QWidget* form = State().Form;
    Box = new QScrollArea(form);
    boxGuard_ = Box;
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
    Box->setWidgetResizable(true);
    Box->setGeometry(form->rect());

    TPanelState& s = State();
    s.Listings.push_back(this);
    s.Shown = this;
}

TEEListing::~TEEListing() {
    TPanelState& s = State();
    s.Listings.erase(std::remove(s.Listings.begin(), s.Listings.end(), this), s.Listings.end());
    if (s.Shown == this) {
        s.Shown = nullptr;
        s.Object = nullptr;
    }
    delete boxGuard_.data();
}

void TEEListing::UpdateExtent() {
    int bottom = 0;
    for (TEEEintrag* entry : Entries) {
        if (!entry->isHidden()) {
            bottom = std::max(bottom, entry->y() + entry->height());
        }
    }
    content_->setMinimumSize(TEEEintrag::kWidth, bottom);
}

TEEEintrag::TEEEintrag(TEEListing& listing) : QWidget(listing.Content()), listing_(&listing) {
    listing.Entries.push_back(this);
    setGeometry(0, listing.nextTop_, kWidth, kHeight);
    listing.nextTop_ += kHeight;
    show();
    listing.UpdateExtent();
}

void TEEEintrag::LoadValue(TFileObject&) {}

void TEEEintrag::ApplyValue() {}

void TEEEintrag::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        RetranslateSourceTexts(this);
        FitTextWidths();
    }
    QWidget::changeEvent(event);
}

void TEEEintrag::SetColor(TColor color) {
    QPalette p = palette();
    p.setColor(QPalette::Window, ToQColor(color));
    setPalette(p);
    setAutoFillBackground(true);
}

void TEEEintrag::SetRowHeight(int height) {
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
    if (!control->property(key).isValid()) {
        control->setProperty(key, control->width());
    }
    return control->property(key).toInt();
}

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
        const int needed = check->text().isEmpty() ? 0 : check->sizeHint().width();
        check->resize(std::max(LayoutWidth(check), needed), check->height());
    }
}

void TEEEintrag::SetNote(const QString& text) {
    if (noteLabel_ == nullptr) {
        if (text.isEmpty()) {
            return;
        }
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
        noteLabel_->show();
        rowHeight = top + noteHeight + kNoteBottom;
    }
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
    for (++it; it != rows.end(); ++it) {
        (*it)->move((*it)->x(), (*it)->y() + delta);
    }
}

QLabel* TEEEintrag::MakeLabel(const QString& text, const QRect& rect, bool bold) {
    auto* label = new QLabel(text, this);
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
