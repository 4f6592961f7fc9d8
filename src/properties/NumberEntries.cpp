// The number rows: pairs, single fields and double fields.
#include <QLabel>
#include <type_traits>

#include "EntryControls.h"
#include "EntryKinds.h"

namespace melvort {

namespace {

// Converts an edit's text and hands an accepted value to the setter.
template <class V, class Convert>
void ApplyNumber(TEEEdit* edit, const TAccessor<V>& accessor, TFileObject& object,
                 Convert convert) {
    // Nothing is converted when the accessor has no setter. If the text does not convert, the
    // object is left untouched and the edit keeps what was typed.
    V value{};
    if (accessor.set && convert(edit->text(), value)) {
        accessor.set(object, value);
    }
}

// NumberText and TextNumber are overloaded for the two number types, so the templates below call
// one name and V picks the conversion.
QString NumberText(int32_t value) {
    return IntToText(value);
}
QString NumberText(double value) {
    return RealToText(value);
}
bool TextNumber(const QString& text, int32_t& out) {
    return TextToInt(text, out);
}
bool TextNumber(const QString& text, double& out) {
    return TextToReal(text, out);
}

template <class V>
void ApplyNumber(TEEEdit* edit, const TAccessor<V>& accessor, TFileObject& object) {
    // The lambda is needed because an overloaded name such as TextNumber cannot be passed as a
    // template argument by itself; inside the lambda the type of out selects the overload.
    ApplyNumber(edit, accessor, object,
                [](const QString& text, V& out) { return TextNumber(text, out); });
}

template <class V>
void LoadNumbers(TEEEdit* firstEdit, const TAccessor<V>& first, TEEEdit* secondEdit,
                 const TAccessor<V>& second, TFileObject& object) {
    // A number without a getter is skipped, so its edit keeps the text it has.
    if (first.get) {
        firstEdit->setText(NumberText(first.get(object)));
    }
    if (second.get) {
        secondEdit->setText(NumberText(second.get(object)));
    }
}

}  // namespace

// Only the controls are made here. V is not known in this base, so the derived template connects
// the edits, and the labels stay empty until SetCaptions.
TEEEPaarFeld::TEEEPaarFeld(TEEListing& listing) : TEEEintrag(listing) {
    TitleLabel = MakeLabel(QString(), QRect(10, 10, 130, 20));
    FirstLabel = MakeLabel(QString(), QRect(145, 10, 50, 20));
    FirstEdit = MakeEdit(QRect(195, 7, 50, 20));
    SecondLabel = MakeLabel(QString(), QRect(260, 10, 50, 20));
    SecondEdit = MakeEdit(QRect(310, 7, 50, 20));
}

void TEEEPaarFeld::SetCaptions(const QString& title, const QString& first, const QString& second) {
    // The clipped texts are stored and shown, so the fields and the labels agree even when a
    // longer text is passed.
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

template <class V>
TEEENumberPaar<V>::TEEENumberPaar(TEEListing& listing) : TEEEPaarFeld(listing) {
    // Each edit applies its own number only. The handlers read First and Second when they run, so
    // it does no harm that the accessors are assigned after this constructor.
    FirstEdit->OnEditingDone = [this] { ApplyEdit(FirstEdit, First); };
    SecondEdit->OnEditingDone = [this] { ApplyEdit(SecondEdit, Second); };
}

template <class V>
TEEENumberPaar<V>::TEEENumberPaar(TEEListing& listing, const QString& title,
                                  const QString& firstCaption, const QString& secondCaption,
                                  TAccessor<V> first, TAccessor<V> second)
    : TEEENumberPaar(listing) {
    SetCaptions(title, firstCaption, secondCaption);
    First = std::move(first);
    Second = std::move(second);
}

template <class V>
void TEEENumberPaar<V>::ShowValues(V first, V second) {
    FirstEdit->setText(NumberText(first));
    SecondEdit->setText(NumberText(second));
}

template <class V>
void TEEENumberPaar<V>::LoadValue(TFileObject& object) {
    LoadNumbers(FirstEdit, First, SecondEdit, Second, object);
}

template <class V>
void TEEENumberPaar<V>::ApplyValue() {
    ApplyEdit(FirstEdit, First);
    ApplyEdit(SecondEdit, Second);
}

// Integers (position and size) are not loaded again, so a refused value stays visible as
// typed. Reals often limit each other (a range), so both are shown again afterwards, whether
// the text was accepted or not.
template <class V>
void TEEENumberPaar<V>::ApplyEdit(TEEEdit* edit, const TAccessor<V>& accessor) {
    // Without a target object the typed text just stays in the edit.
    if (TFileObject* object = Target()) {
        ApplyNumber(edit, accessor, *object);
        // Typing "abc" shows the difference: an integer edit keeps it, while a real edit gets the
        // getter's value back. The reload also shows the other end of a range when a setter has
        // moved it.
        if constexpr (std::is_floating_point_v<V>) {
            LoadValue(*object);
        }
    }
}

// The member templates are defined in this source file, so other files can link only against the
// types instantiated here. A further V needs its own line and its own NumberText and TextNumber
// overloads.
template class TEEENumberPaar<int32_t>;
template class TEEENumberPaar<double>;

TEEEEinfachFeld::TEEEEinfachFeld(TEEListing& listing) : TEEEintrag(listing) {
    TitleLabel = MakeLabel(QString(), QRect(10, 10, 130, 20));
    Edit = MakeEdit(QRect(140, 7, 90, 20));
    // ApplyValue is virtual, so this handler reaches the override in the template although the
    // base does not know V.
    Edit->OnEditingDone = [this] { ApplyValue(); };
}

void TEEEEinfachFeld::SetTitle(const QString& title) {
    Title = Clipped(title, kMaxTitle);
    TitleLabel->setText(Title);
}

template <class V>
TEEENumberFeld<V>::TEEENumberFeld(TEEListing& listing) : TEEEEinfachFeld(listing) {}

template <class V>
TEEENumberFeld<V>::TEEENumberFeld(TEEListing& listing, const QString& title, TAccessor<V> accessor)
    : TEEENumberFeld(listing) {
    SetTitle(title);
    Value = std::move(accessor);
}

template <class V>
void TEEENumberFeld<V>::LoadValue(TFileObject& object) {
    if (Value.get) {
        Edit->setText(NumberText(Value.get(object)));
    }
}

// The value is read back only after the setter ran. If a setter limits 500 to 100, the edit then
// shows 100; text that does not convert is not replaced and stays as typed.
template <class V>
void TEEENumberFeld<V>::ApplyValue() {
    TFileObject* object = Target();
    V value{};
    if (object != nullptr && Value.set && TextNumber(Edit->text(), value)) {
        Value.set(*object, value);
        LoadValue(*object);
    }
}

template class TEEENumberFeld<int32_t>;
template class TEEENumberFeld<double>;

TEEEDoppelFeld::TEEEDoppelFeld(TEEListing& listing) : TEEEintrag(listing) {
    FirstLabel = MakeLabel(QString(), QRect(10, 10, 130, 20));
    FirstEdit = MakeEdit(QRect(140, 7, 50, 20));
    SecondLabel = MakeLabel(QString(), QRect(200, 10, 110, 20));
    SecondEdit = MakeEdit(QRect(310, 7, 50, 20));
    // Unlike the pair row, finishing either edit applies the whole row.
    FirstEdit->OnEditingDone = [this] { ApplyValue(); };
    SecondEdit->OnEditingDone = [this] { ApplyValue(); };
}

void TEEEDoppelFeld::SetTitles(const QString& first, const QString& second) {
    FirstTitle = Clipped(first, kMaxTitle);
    SecondTitle = Clipped(second, kMaxTitle);
    FirstLabel->setText(FirstTitle);
    SecondLabel->setText(SecondTitle);
}

template <class V>
TEEENumberDoppel<V>::TEEENumberDoppel(TEEListing& listing, const QString& firstTitle,
                                      const QString& secondTitle, TAccessor<V> first,
                                      TAccessor<V> second)
    : TEEENumberDoppel(listing) {
    SetTitles(firstTitle, secondTitle);
    First = std::move(first);
    Second = std::move(second);
}

template <class V>
TEEENumberDoppel<V>::TEEENumberDoppel(TEEListing& listing) : TEEEDoppelFeld(listing) {}

template <class V>
void TEEENumberDoppel<V>::LoadValue(TFileObject& object) {
    LoadNumbers(FirstEdit, First, SecondEdit, Second, object);
}

// Both setters run, First before Second, even if only one edit was changed, so a setter must cope
// with receiving its current value again. Nothing is loaded afterwards, so a refused number stays
// visible.
template <class V>
void TEEENumberDoppel<V>::ApplyValue() {
    if (TFileObject* object = Target()) {
        ApplyNumber(FirstEdit, First, *object);
        ApplyNumber(SecondEdit, Second, *object);
    }
}

template class TEEENumberDoppel<int32_t>;
template class TEEENumberDoppel<double>;

}  // namespace melvort
