#pragma once

#include <QEvent>
#include <QString>
#include <vector>

class QComboBox;
class QWidget;

namespace melvort {

// A widget whose texts follow the language the user picks while the program runs. The class
// derives from TRetranslating<QWidget> (or any other widget class), sets every text it shows
// in RetranslateUi, and calls RetranslateUi once from its own constructor. Installing or
// removing a translator sends each widget QEvent::LanguageChange; this base then calls
// RetranslateUi again, so the texts are set in one place only.
template <class Base>
class TRetranslating : public Base {
  public:
    using Base::Base;

  protected:
    virtual void RetranslateUi() = 0;

    void changeEvent(QEvent* event) override {
        if (event->type() == QEvent::LanguageChange) {
            RetranslateUi();
        }
        Base::changeEvent(event);
    }
};

// For the many small labels, buttons and check boxes that helper functions make, where a
// RetranslateUi would have to keep a pointer to each: the widget keeps its German source text
// and the context it is translated in (the class that says it, "melvort::TPageBand"; mark the
// text with QT_TR_NOOP or QT_TRANSLATE_NOOP so that lupdate finds it). It shows the text
// translated at once, and RetranslateSourceTexts sets it anew.
// A plain text box shows the text with its line breaks as "\n".
void SetSourceText(QWidget* widget, const char* context, const char* source);
// The same for a numbered text ("Leuchtfarbe (=%1)"): `number` fills its %1 in every language.
void SetSourceText(QWidget* widget, const char* context, const char* source, int number);
// The same for the tooltip, which is also the widget's accessible name (icon buttons).
void SetSourceToolTip(QWidget* widget, const char* context, const char* source);
// The same for a list's items: `sources` holds one source text per item, in item order.
void SetSourceItems(QComboBox* list, const char* context, const std::vector<const char*>& sources);
// Sets the text and tooltip of `root` and of every widget inside it that has a source text,
// and the items of every list with source items, in the language installed now.
void RetranslateSourceTexts(QWidget* root);

// `text` with every line break ("\r\n", "\r") as "\n".
QString PlainLines(QString text);

}  // namespace melvort
