// The choice rows: a check box and a drop-down list.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSignalBlocker>
#include <algorithm>

#include "EntryControls.h"
#include "EntryKinds.h"

namespace melvort {

TEEEAuswahlFeld::TEEEAuswahlFeld(TEEListing& listing) : TEEEintrag(listing) {
    TitleLabel = MakeLabel(QString(), QRect(10, 10, 130, 20));
    Check = MakeCheckBox(QString(), QRect(145, 9, 60, 20));
    connect(Check, &QCheckBox::toggled, this, [this] {
        ApplyValue();
        Panel().NotifyValueApplied();
    });
}

TEEEAuswahlFeld::TEEEAuswahlFeld(TEEListing& listing, const QString& title,
                                 const QString& checkCaption, TAccessor<bool> accessor)
    : TEEEAuswahlFeld(listing) {
    TitleLabel->setText(Clipped(title, kMaxTitle));
    Check->setText(checkCaption);
    // A caption longer than the box gets the room up to the row's right edge.
    Check->resize(std::clamp(Check->sizeHint().width(), 60, 215), 20);
    Flag = std::move(accessor);
}

void TEEEAuswahlFeld::LoadValue(TFileObject& object) {
    if (Flag.get) {
        // Showing a value is not an edit.
        const QSignalBlocker blocker(Check);
        Check->setChecked(Flag.get(object));
    }
}

void TEEEAuswahlFeld::ApplyValue() {
    // A row without a target object or without a setter ignores the click; the box still changes
    // on screen.
    if (TFileObject* object = Target(); object != nullptr && Flag.set) {
        Flag.set(*object, Check->isChecked());
    }
}

TEEEAuswahlbox::TEEEAuswahlbox(TEEListing& listing) : TEEEintrag(listing) {
    TitleLabel = MakeLabel(QStringLiteral("-"), QRect(10, 10, 130, 20));
    List = new QComboBox(this);
    List->setEditable(false);
    List->setGeometry(140, 6, 220, 20);
    connect(List, &QComboBox::currentIndexChanged, this, [this] {
        ApplyValue();
        Panel().NotifyValueApplied();
    });
}

TEEEAuswahlbox::TEEEAuswahlbox(TEEListing& listing, const QString& title, const QStringList& names,
                               TAccessor<int32_t> accessor)
    : TEEEAuswahlbox(listing) {
    TitleLabel->setText(Clipped(title, kMaxTitle));
    {
        const QSignalBlocker blocker(List);
        List->addItems(names);
        List->setCurrentIndex(-1);
    }
    Choice = std::move(accessor);
}

void TEEEAuswahlbox::LoadValue(TFileObject& object) {
    // Published before the getter runs, because an accessor may read CurrentIndex() to know which
    // row is asking.
    SetCurrentIndex(Index);
    if (Choice.get) {
        const int32_t index = Choice.get(object);
        const QSignalBlocker blocker(List);
        // An index outside the list shows as no choice: with three names, 2 selects the last one,
        // while 3 or -1 leaves the box blank. The object keeps its value.
        List->setCurrentIndex(index >= 0 && index < List->count() ? index : -1);
    }
}

void TEEEAuswahlbox::ApplyValue() {
    TFileObject* object = Target();
    // A blank box has no index to hand over, so -1 does not reach the setter.
    if (object == nullptr || !Choice.set || List->currentIndex() < 0) {
        return;
    }
    SetCurrentIndex(Index);
    Choice.set(*object, List->currentIndex());
}

}  // namespace melvort
