/*
 * Looks up port class texts among the translations at run time; a text without a translation comes
 * back unchanged, and a list keeps its order and length.
 */
#include "PortClassText.h"

#include <QCoreApplication>

namespace melvort {

QString PortClassText(const std::string& source) {
    return QCoreApplication::translate("PortClass", source.c_str());
}

std::vector<std::string> PortClassTexts(const std::vector<std::string>& sources) {
    std::vector<std::string> texts;
    texts.reserve(sources.size());
    for (const std::string& source : sources) {
        texts.push_back(PortClassText(source).toStdString());
    }
    return texts;
}

}  // namespace melvort
