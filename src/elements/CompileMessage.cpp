#include "CompileMessage.h"

namespace melvort {
namespace {

// Characters, not bytes: the user counts an "ä" once.
size_t CharacterNumber(std::string_view input, size_t offset) {
    size_t number = 1;
    for (size_t i = 0; i < offset && i < input.size(); ++i) {
        if ((static_cast<unsigned char>(input[i]) & 0xC0) != 0x80) {
            ++number;
        }
    }
    return number;
}

std::string Quoted(std::string_view word) {
    return "„" + std::string(word) + "“";
}

// The sentence without the place.
std::string Sentence(const TCompileFailure& f) {
    switch (f.Fault) {
        case TCompileFault::UnknownName:
            return "Unbekannter Name " + Quoted(f.Word);
        case TCompileFault::UnknownCharacter:
            return "Unbekanntes Zeichen " + Quoted(f.Word);
        case TCompileFault::BadNumber:
            return "Keine gültige Zahl: " + Quoted(f.Word);
        case TCompileFault::ChannelWithoutNumber:
            return "Nach # fehlt die Kanalnummer";
        case TCompileFault::ChannelTooHigh:
            return "Kanal #" + f.Word + " gibt es nicht (höchstens #999)";
        case TCompileFault::StringNotEnded:
            return "Der Text in Hochkommas wird nicht mit ' beendet";
        case TCompileFault::MissingOperator:
            return "Hier fehlt ein Rechenzeichen";
        case TCompileFault::MissingOperand:
            return "Hier fehlt eine Zahl, ein Kanal oder eine Klammer";
        case TCompileFault::MissingClosingBracket:
            return f.AtEnd ? "Am Ende fehlt eine schließende Klammer „)“"
                           : "Hier fehlt eine schließende Klammer „)“";
        case TCompileFault::MissingOpeningBracket:
            return "Nach " + Quoted(f.Word) + " fehlt die öffnende Klammer „(“";
        case TCompileFault::WrongArgumentCount:
            return "Falsche Anzahl von Werten für " + Quoted(f.Word);
        case TCompileFault::ExpectedSeparator:
            return "Hier gehört „;“ oder „)“ hin, nicht " + Quoted(f.Word);
        case TCompileFault::Incomplete:
            return "Der Ausdruck endet zu früh";
        case TCompileFault::NotASingleChannel:
            return "Hier ist nur ein einzelner Kanal erlaubt, zum Beispiel #12";
        case TCompileFault::None:
            break;
    }
    return "Der Ausdruck ist fehlerhaft";
}

// Faults whose sentence says where they are, or that concern the whole input.
bool SaysNoPlace(const TCompileFailure& f) {
    return f.AtEnd || f.Fault == TCompileFault::NotASingleChannel;
}

}  // namespace

std::string CompileMessage(std::string_view input, const TCompileFailure& failure) {
    std::string text = Sentence(failure);
    if (!SaysNoPlace(failure)) {
        text += ", Stelle " + std::to_string(CharacterNumber(input, failure.Offset));
    }
    return text;
}

}  // namespace melvort
