/*
 * Turns a compile failure into one sentence for the user. The fault selects a German source text,
 * which is looked up in the installed translation and filled with the offending word where it has
 * a slot for one. The byte offset is then converted to a character number and appended, unless the
 * sentence needs no place.
 */
#include "CompileMessage.h"

#include <QCoreApplication>

#include "properties/QtConvert.h"

namespace melvort {
namespace {

// Characters, not bytes: the user counts an "ä" once.
size_t CharacterNumber(std::string_view input, size_t offset) {
    // Starts at 1, so offset 0 is character 1. An offset past the end counts as the end of the
    // input.
    size_t number = 1;
    for (size_t i = 0; i < offset && i < input.size(); ++i) {
        // In UTF-8 the bytes after a character's first one have the form 10xxxxxx and are not
        // counted. In "ä+x" the x is at offset 3: C3 counts, A4 does not, + does, so the result is
        // 3.
        if ((static_cast<unsigned char>(input[i]) & 0xC0) != 0x80) {
            ++number;
        }
    }
    return number;
}

// The context must be the one in the QT_TRANSLATE_NOOP marks, which only make the literals known
// to the translation tools; the lookup happens here. Without a translation the source text comes
// back.
QString Translated(const char* source) {
    return QCoreApplication::translate("CompileMessage", source);
}

// A sentence about a piece of the input: the piece comes in as it was typed, so the
// translation decides only the words and quotes around it.
QString About(const char* source, const std::string& word) {
    return Translated(source).arg(Q(word));
}

// The sentence without the place.
QString Sentence(const TCompileFailure& f) {
    // There is no default label, so a compiler that checks enum switches can report a fault
    // without a case. None, and any value not listed, ends at the general sentence below.
    switch (f.Fault) {
        case TCompileFault::UnknownName:
            return About(QT_TRANSLATE_NOOP("CompileMessage", "Unbekannter Name „%1“"), f.Word);
        case TCompileFault::UnknownCharacter:
            return About(QT_TRANSLATE_NOOP("CompileMessage", "Unbekanntes Zeichen „%1“"), f.Word);
        case TCompileFault::BadNumber:
            return About(QT_TRANSLATE_NOOP("CompileMessage", "Keine gültige Zahl: „%1“"), f.Word);
        case TCompileFault::ChannelWithoutNumber:
            return Translated(QT_TRANSLATE_NOOP("CompileMessage", "Nach # fehlt die Kanalnummer"));
        case TCompileFault::ChannelTooHigh:
            // The text brings its own #, so the word is the bare number: 1500 gives "Kanal #1500".
            return About(
                QT_TRANSLATE_NOOP("CompileMessage", "Kanal #%1 gibt es nicht (höchstens #999)"),
                f.Word);
        case TCompileFault::StringNotEnded:
            return Translated(QT_TRANSLATE_NOOP("CompileMessage",
                                                "Der Text in Hochkommas wird nicht mit ' beendet"));
        case TCompileFault::MissingOperator:
            return Translated(QT_TRANSLATE_NOOP("CompileMessage", "Hier fehlt ein Rechenzeichen"));
        case TCompileFault::MissingOperand:
            return Translated(QT_TRANSLATE_NOOP(
                "CompileMessage", "Hier fehlt eine Zahl, ein Kanal oder eine Klammer"));
        case TCompileFault::MissingClosingBracket:
            // At the end the sentence names the place itself, and SaysNoPlace keeps the number
            // off.
            return f.AtEnd ? Translated(QT_TRANSLATE_NOOP(
                                 "CompileMessage", "Am Ende fehlt eine schließende Klammer „)“"))
                           : Translated(QT_TRANSLATE_NOOP(
                                 "CompileMessage", "Hier fehlt eine schließende Klammer „)“"));
        case TCompileFault::MissingOpeningBracket:
            return About(
                QT_TRANSLATE_NOOP("CompileMessage", "Nach „%1“ fehlt die öffnende Klammer „(“"),
                f.Word);
        case TCompileFault::WrongArgumentCount:
            return About(QT_TRANSLATE_NOOP("CompileMessage", "Falsche Anzahl von Werten für „%1“"),
                         f.Word);
        case TCompileFault::ExpectedSeparator:
            return About(
                QT_TRANSLATE_NOOP("CompileMessage", "Hier gehört „;“ oder „)“ hin, nicht „%1“"),
                f.Word);
        case TCompileFault::Incomplete:
            return Translated(QT_TRANSLATE_NOOP("CompileMessage", "Der Ausdruck endet zu früh"));
        case TCompileFault::NotASingleChannel:
            return Translated(QT_TRANSLATE_NOOP(
                "CompileMessage", "Hier ist nur ein einzelner Kanal erlaubt, zum Beispiel #12"));
        case TCompileFault::None:
            break;
    }
    return Translated(QT_TRANSLATE_NOOP("CompileMessage", "Der Ausdruck ist fehlerhaft"));
}

// Faults whose sentence says where they are, or that concern the whole input.
bool SaysNoPlace(const TCompileFailure& f) {
    return f.AtEnd || f.Fault == TCompileFault::NotASingleChannel;
}

}  // namespace

// Sentence and number go in through a single arg() call, which replaces both markers in one pass.
// With two chained calls, a "%2" typed by the user and quoted in the sentence would be taken for
// the place marker.
QString CompileMessage(std::string_view input, const TCompileFailure& failure) {
    const QString sentence = Sentence(failure);
    if (SaysNoPlace(failure)) {
        return sentence;
    }
    //: The sentence of a compile failure (%1) and the character where it failed (%2).
    return QCoreApplication::translate("CompileMessage", "%1, Stelle %2")
        .arg(sentence, QString::number(CharacterNumber(input, failure.Offset)));
}

}  // namespace melvort
