// The number rows: pairs, single fields and double fields.
#include <QLabel>

#include "EntryControls.h"
#include "EntryKinds.h"

namespace melvort {

namespace {

// Converts an edit's text and hands an accepted value to the setter.
template <class V, class Convert>
void ApplyNumber(TEEEdit* edit, const TAccessor<V>& accessor, TFileObject& object,
                 Convert convert) {
    V value{};
    if (accessor.set && convert(edit->text(), value)) {
        accessor.set(object, value);
    }
}

}  // namespace

TEEEPaarFeld::TEEEPaarFeld() {
    TitleLabel = MakeLabel(QString(), QRect(10, 10, 130, 20));
    FirstLabel = MakeLabel(QString(), QRect(145, 10, 50, 20));
    FirstEdit = MakeEdit(QRect(195, 7, 50, 20));
    SecondLabel = MakeLabel(QString(), QRect(260, 10, 50, 20));
    SecondEdit = MakeEdit(QRect(310, 7, 50, 20));
}

void TEEEPaarFeld::SetCaptions(const QString& title, const QString& first, const QString& second) {
    Title = Clipped(title, kMaxTitle);
    FirstCaption = Clipped(first, kMaxCaption);
    SecondCaption = Clipped(second, kMaxCaption);
    TitleLabel->setText(Title);
    FirstLabel->setText(FirstCaption);
    SecondLabel->setText(SecondCaption);
}

void TEEEPaarFeld::SetEditsEnabled(bool first, bool second) {
    FirstEdit->setEnabled(first);
    SecondEdit->setEnabled(second);
}

TEEEIntPaar::TEEEIntPaar() {
    FirstEdit->OnEditingDone = [this] { ApplyEdit(FirstEdit, First); };
    SecondEdit->OnEditingDone = [this] { ApplyEdit(SecondEdit, Second); };
}

TEEEIntPaar* TEEEIntPaar::Add(const QString& title, const QString& firstCaption,
                              const QString& secondCaption, TAccessor<int32_t> first,
                              TAccessor<int32_t> second) {
    auto* row = new TEEEIntPaar;
    row->SetCaptions(title, firstCaption, secondCaption);
    row->First = std::move(first);
    row->Second = std::move(second);
    return row;
}

void TEEEIntPaar::ShowValues(int32_t first, int32_t second) {
    FirstEdit->setText(IntToText(first));
    SecondEdit->setText(IntToText(second));
}

void TEEEIntPaar::LoadValue(TFileObject& object) {
    if (First.get) {
        FirstEdit->setText(IntToText(First.get(object)));
    }
    if (Second.get) {
        SecondEdit->setText(IntToText(Second.get(object)));
    }
}

void TEEEIntPaar::ApplyValue() {
    ApplyEdit(FirstEdit, First);
    ApplyEdit(SecondEdit, Second);
}

// Position and size: no reload, so a refused value stays visible as typed.
void TEEEIntPaar::ApplyEdit(TEEEdit* edit, const TAccessor<int32_t>& accessor) {
    if (TFileObject* object = Target()) {
        ApplyNumber(edit, accessor, *object, TextToInt);
    }
}

TEEERealPaar::TEEERealPaar() {
    FirstEdit->OnEditingDone = [this] { ApplyEdit(FirstEdit, First); };
    SecondEdit->OnEditingDone = [this] { ApplyEdit(SecondEdit, Second); };
}

TEEERealPaar* TEEERealPaar::Add(const QString& title, const QString& firstCaption,
                                const QString& secondCaption, TAccessor<double> first,
                                TAccessor<double> second) {
    auto* row = new TEEERealPaar;
    row->SetCaptions(title, firstCaption, secondCaption);
    row->First = std::move(first);
    row->Second = std::move(second);
    return row;
}

void TEEERealPaar::ShowValues(double first, double second) {
    FirstEdit->setText(RealToText(first));
    SecondEdit->setText(RealToText(second));
}

void TEEERealPaar::LoadValue(TFileObject& object) {
    if (First.get) {
        FirstEdit->setText(RealToText(First.get(object)));
    }
    if (Second.get) {
        SecondEdit->setText(RealToText(Second.get(object)));
    }
}

void TEEERealPaar::ApplyValue() {
    ApplyEdit(FirstEdit, First);
    ApplyEdit(SecondEdit, Second);
}

// The two values often limit each other (a range), so both are shown again afterwards,
// whether the text was accepted or not.
void TEEERealPaar::ApplyEdit(TEEEdit* edit, const TAccessor<double>& accessor) {
    if (TFileObject* object = Target()) {
        ApplyNumber(edit, accessor, *object, TextToReal);
        LoadValue(*object);
    }
}

TEEEEinfachFeld::TEEEEinfachFeld() {
    TitleLabel = MakeLabel(QString(), QRect(10, 10, 130, 20));
    Edit = MakeEdit(QRect(140, 7, 90, 20));
    Edit->OnEditingDone = [this] { ApplyValue(); };
}

void TEEEEinfachFeld::SetTitle(const QString& title) {
    Title = Clipped(title, kMaxTitle);
    TitleLabel->setText(Title);
}

TEEEIntFeld::TEEEIntFeld() = default;

TEEEIntFeld* TEEEIntFeld::Add(const QString& title, TAccessor<int32_t> accessor) {
    auto* row = new TEEEIntFeld;
    row->SetTitle(title);
    row->Value = std::move(accessor);
    return row;
}

void TEEEIntFeld::LoadValue(TFileObject& object) {
    if (Value.get) {
        Edit->setText(IntToText(Value.get(object)));
    }
}

void TEEEIntFeld::ApplyValue() {
    TFileObject* object = Target();
    int32_t value = 0;
    if (object != nullptr && Value.set && TextToInt(Edit->text(), value)) {
        Value.set(*object, value);
        LoadValue(*object);
    }
}

TEEERealFeld::TEEERealFeld() = default;

TEEERealFeld* TEEERealFeld::Add(const QString& title, TAccessor<double> accessor) {
    auto* row = new TEEERealFeld;
    row->SetTitle(title);
    row->Value = std::move(accessor);
    return row;
}

void TEEERealFeld::LoadValue(TFileObject& object) {
    if (Value.get) {
        Edit->setText(RealToText(Value.get(object)));
    }
}

void TEEERealFeld::ApplyValue() {
    TFileObject* object = Target();
    double value = 0;
    if (object != nullptr && Value.set && TextToReal(Edit->text(), value)) {
        Value.set(*object, value);
        LoadValue(*object);
    }
}

TEEEDoppelFeld::TEEEDoppelFeld() {
    FirstLabel = MakeLabel(QString(), QRect(10, 10, 130, 20));
    FirstEdit = MakeEdit(QRect(140, 7, 50, 20));
    SecondLabel = MakeLabel(QString(), QRect(200, 10, 110, 20));
    SecondEdit = MakeEdit(QRect(310, 7, 50, 20));
    FirstEdit->OnEditingDone = [this] { ApplyValue(); };
    SecondEdit->OnEditingDone = [this] { ApplyValue(); };
}

void TEEEDoppelFeld::SetTitles(const QString& first, const QString& second) {
    FirstTitle = Clipped(first, kMaxTitle);
    SecondTitle = Clipped(second, kMaxTitle);
    FirstLabel->setText(FirstTitle);
    SecondLabel->setText(SecondTitle);
}

TEEEIntDoppel* TEEEIntDoppel::Add(const QString& firstTitle, const QString& secondTitle,
                                  TAccessor<int32_t> first, TAccessor<int32_t> second) {
    auto* row = new TEEEIntDoppel;
    row->SetTitles(firstTitle, secondTitle);
    row->First = std::move(first);
    row->Second = std::move(second);
    return row;
}

TEEEIntDoppel::TEEEIntDoppel() = default;

void TEEEIntDoppel::LoadValue(TFileObject& object) {
    if (First.get) {
        FirstEdit->setText(IntToText(First.get(object)));
    }
    if (Second.get) {
        SecondEdit->setText(IntToText(Second.get(object)));
    }
}

void TEEEIntDoppel::ApplyValue() {
    if (TFileObject* object = Target()) {
        ApplyNumber(FirstEdit, First, *object, TextToInt);
        ApplyNumber(SecondEdit, Second, *object, TextToInt);
    }
}

TEEERealDoppel* TEEERealDoppel::Add(const QString& firstTitle, const QString& secondTitle,
                                    TAccessor<double> first, TAccessor<double> second) {
    auto* row = new TEEERealDoppel;
    row->SetTitles(firstTitle, secondTitle);
    row->First = std::move(first);
    row->Second = std::move(second);
    return row;
}

TEEERealDoppel::TEEERealDoppel() = default;

void TEEERealDoppel::LoadValue(TFileObject& object) {
    if (First.get) {
        FirstEdit->setText(RealToText(First.get(object)));
    }
    if (Second.get) {
        SecondEdit->setText(RealToText(Second.get(object)));
    }
}

void TEEERealDoppel::ApplyValue() {
    if (TFileObject* object = Target()) {
        ApplyNumber(FirstEdit, First, *object, TextToReal);
        ApplyNumber(SecondEdit, Second, *object, TextToReal);
    }
}

}  // namespace melvort
