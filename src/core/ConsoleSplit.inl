#pragma once

namespace melvort {

template <class Append, class NewLine>
void SplitConsoleText(std::string_view text, Append&& appendPart, NewLine&& newLine) {
    if (text.empty()) {
        return;
    }
    char type = text[0];
    if (type != 'F' && type != 'S' && type != 'f' && type != 's') {
        return;
    }
    size_t start = 1;
    while (start < text.size()) {
        size_t bs = text.find("\\n", start);
        if (bs != std::string_view::npos) {
            appendPart(text.substr(start, bs - start));
            newLine();
            start = bs + 2;
            continue;
        }
        size_t cr = text.find('\r', start);
        if (cr != std::string_view::npos) {
            // A line feed just before the carriage return belongs to the break (LF CR).
            size_t end = (cr > start && text[cr - 1] == '\n') ? cr - 1 : cr;
            appendPart(text.substr(start, end - start));
            newLine();
            start = (cr + 1 < text.size() && text[cr + 1] == '\n') ? cr + 2 : cr + 1;
            continue;
        }
        size_t lf = text.find('\n', start);
        if (lf != std::string_view::npos) {
            appendPart(text.substr(start, lf - start));
            newLine();
            start = lf + 1;
            continue;
        }
        appendPart(text.substr(start));
        return;
    }
}

}  // namespace melvort
